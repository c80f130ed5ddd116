/*
 * Emulates a machine controller byte by byte. Receive gathers bytes in pending_ until the letter's
 * payload is complete, then either runs an interactive command through Execute, which builds its
 * reply, or decodes a job command into the job buffer. Each entry point first calls Update: it
 * finishes a due motion, and RunJob then steps through buffered job commands against the virtual
 * cursor jobCursor_, so state is brought up to the caller's time before it is read or changed.
 * Motions are timed straight lines whose position is interpolated on demand, and relays, power
 * levels and wire-break settings decide when a running job stops.
 */
#include "sim/controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vm::sim {

namespace {

// Bytes that follow the letter of an interactive command, or -1.
int InteractivePayloadLength(std::uint8_t letter) {
  // The count excludes the letter, so "V" takes 4 bytes in all. -1 lets Receive try the byte as a
  // job letter or drop it as noise.
  switch (letter) {
    case 'X':
    case 'Y':
    case 'E':
    case 'O':
    case 'J':
    case 'Q':
    case 'C':
    case 'G':
    case 'K':
    case '@':
      return 0;
    case 'I':
    case 'F':
    case 'H':
    case 'S':
    case 'P':
    case 'B':
      return 1;
    case 'R':
    case 'T':
    case 'L':
      return 2;
    case 'V':
      return 3;
    case 'A':
      return 13;
    default:
      return -1;
  }
}

// Low byte first: 800 (0x320) goes out as 0x20, 0x03.
void PutWord(QByteArray& out, int v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}

// Three bytes, low first; a negative value keeps its two's-complement low bits, so -1 becomes FF
// FF FF.
void PutInt24(QByteArray& out, std::int64_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
  out.append(static_cast<char>((v >> 16) & 0xFF));
}

// "ab" becomes "ab" plus six blanks; an empty text becomes eight blanks.
QByteArray Pad8(const QByteArray& s) {
  QByteArray t = s.left(8);
  while (t.size() < 8) t.append(' ');
  return t;
}

// Time of one step: a period unit is 0.75 microseconds.
constexpr double kPeriodSeconds = 0.75e-6;
// Used wherever a period is zero or negative: 800 periods take 600 microseconds per step.
constexpr int kDefaultPeriod = 800;

}  // namespace

// Both times start at construction so Advance's quiet-time check and the job cursor have a base.
Controller::Controller(Time now) : lastJobByte_(now), jobCursor_(now) {}

void Controller::SetIdentity(const QByteArray& producer, const QByteArray& model,
                             const QByteArray& version) {
  producer_ = Pad8(producer);
  model_ = Pad8(model);
  version_ = Pad8(version);
}

void Controller::SetWorkingArea(int x, int y, int z) {
  areaX_ = x;
  areaY_ = y;
  areaZ_ = z;
}

void Controller::SetCounters(int minutes, int jobs) {
  minutes_ = minutes;
  jobs_ = jobs;
}

void Controller::SetPosition(std::int64_t x, std::int64_t y, std::int64_t z) {
  // Dropping the motion keeps interpolation and FinishMotion from overwriting the new position.
  motion_.active = false;
  pos_ = {x, y, z};
}

void Controller::SetHomed(bool homed) { homedX_ = homedY_ = homed; }
// Scaled divides by this factor, so a non-positive value falls back to 1.0.
void Controller::SetSpeedUp(double factor) { speedUp_ = factor > 0 ? factor : 1.0; }
void Controller::SetSlotPeriod(int slot, int period) {
  if (slot >= 0 && slot < 4) periods_[slot] = period;
}
void Controller::BreakWireAtPower(int level) { breakLevel_ = level; }
void Controller::BreakWireAtJobCommand(int index) { breakAtCommand_ = index; }
void Controller::SetWireBroken(bool broken) { wireBroken_ = broken; }

bool Controller::Relay(int channel) const { return channel >= 0 && channel < 4 && relay_[channel]; }
int Controller::PowerLevel(int channel) const {
  return channel >= 0 && channel < 4 ? power_[channel] : 0;
}
int Controller::SlotPeriod(int slot) const { return slot >= 0 && slot < 4 ? periods_[slot] : 0; }

bool Controller::AnyRelay() const {
  return std::any_of(relay_.begin(), relay_.end(), [](bool b) { return b; });
}

// With factor 10, 0.6 s of machine time becomes 60 ms.
Controller::Clock::duration Controller::Scaled(double seconds) const {
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(seconds / speedUp_));
}

int Controller::MovePeriod() const {
  // An "L"/"l" override wins over the active slot; a slot period of 0 falls back to 800.
  const int p = overrideActive_ ? overridePeriod_ : periods_[activeSlot_];
  return p > 0 ? p : kDefaultPeriod;
}

std::uint8_t Controller::Status(Time now) {
  // Update runs first, so a motion or job that ended before now no longer shows as busy or
  // running.
  Update(now);
  std::uint8_t s = 0;
  if (motion_.active) s |= kBusy;
  if (jobRunning_) s |= kJobRunning;
  if (jobHeld_) s |= kHeld;
  // A job stopped by a broken wire cannot be continued until the wire is
  // whole again: the status says so only when "K" would continue it.
  if (jobStopped_ && !wireBroken_) s |= kStopped;
  if (AnyRelay()) s |= kRelay;
  if (homedX_ && homedY_) s |= kHomed;
  // The broken wire shows only while current should flow through it.
  if (wireBroken_ && AnyRelay()) s |= kWireBroken;
  return s;
}

Controller::Position Controller::CurrentPosition(Time now) {
  Update(now);
  if (!motion_.active) return pos_;
  // Update left the motion active, so now is before its end and frac stays below 1; delta.x 1000
  // at half time gives 500, cut toward zero.
  const double frac = std::chrono::duration<double>(now - motion_.start) /
                      std::chrono::duration<double>(motion_.duration);
  Position p = motion_.from;
  p.x += static_cast<std::int64_t>(motion_.delta.x * frac);
  p.y += static_cast<std::int64_t>(motion_.delta.y * frac);
  p.z += static_cast<std::int64_t>(motion_.delta.z * frac);
  return p;
}

void Controller::StartMotion(Time start, std::int64_t dx, std::int64_t dy, std::int64_t dz,
                             int count, int period, int homingAxis) {
  motion_.active = true;
  motion_.start = start;
  motion_.from = pos_;
  motion_.delta = {dx, dy, dz};
  motion_.period = period;
  motion_.homingAxis = homingAxis;
  // Motions started while no job runs are the ones checked against the working area.
  motion_.interactive = !jobRunning_;
  // Count 1000 at period 800 gives 1000*800*0.75e-6 = 0.6 s; a count of 0 still takes one step.
  motion_.duration = Scaled(double(std::max(count, 1)) * period * kPeriodSeconds);
  // At least one clock tick, so the division in CurrentPosition never divides by zero.
  if (motion_.duration <= Clock::duration::zero()) motion_.duration = Clock::duration(1);
}

void Controller::FinishMotion() {
  // The end position is set exactly from delta, free of the rounding in interpolation.
  pos_.x = motion_.from.x + motion_.delta.x;
  pos_.y = motion_.from.y + motion_.delta.y;
  pos_.z = motion_.from.z + motion_.delta.z;
  if (motion_.homingAxis == 1) homedX_ = true;
  if (motion_.homingAxis == 2) homedY_ = true;
  motion_.active = false;
  CheckInsideArea();
}

// A motion runs in a straight line: it stayed inside the (convex) area when
// it ends inside.
void Controller::CheckInsideArea() {
  if (!motion_.interactive) return;
  // Area values are scaled by 100, so an area X of 4800 allows x up to 480000; only the end point
  // is tested.
  if (pos_.x < 0 || pos_.y < 0 || pos_.x > std::int64_t(areaX_) * 100 ||
      pos_.y > std::int64_t(areaY_) * 100) {
    ++outsideArea_;
  }
}

void Controller::ReplyFaulted() {
  // Only a fault on an "E" reply matters; it makes the next "A" count as computed from an unread
  // position.
  if (!log_.empty() && log_.back()[0] == 'E') positionReplyIntact_ = false;
}

void Controller::FreezeMotion(Time now, Position* remaining) {
  if (!motion_.active) {
    if (remaining) *remaining = {};
    return;
  }
  const Position p = CurrentPosition(now);
  if (!motion_.active) {  // it ended on its own just now
    if (remaining) *remaining = {};
    return;
  }
  // Remaining is target minus frozen point: from 0 with delta 1000 frozen at 400 leaves 600.
  if (remaining) {
    remaining->x = motion_.from.x + motion_.delta.x - p.x;
    remaining->y = motion_.from.y + motion_.delta.y - p.y;
    remaining->z = motion_.from.z + motion_.delta.z - p.z;
  }
  pos_ = p;
  motion_.active = false;
  CheckInsideArea();
}

void Controller::UpdateMotion(Time now) {
  if (motion_.active && now >= motion_.start + motion_.duration) {
    const Time end = motion_.start + motion_.duration;
    FinishMotion();
    // The cursor takes the motion's end, not now, so a late poll does not delay the next job
    // command.
    if (jobRunning_) jobCursor_ = end;
  }
}

// Each heating channel has its relay: a command switches the channel it
// names and no other, so a channel switched off by the wrong number stays hot.
void Controller::SwitchRelay(bool on, int channel) {
  if (channel >= 1 && channel <= 3) relay_[channel] = on;
}

void Controller::CheckWire() {
  // Level 0 disables the check; otherwise any switched-on channel 1 to 3 at or above the level
  // breaks the wire.
  if (breakLevel_ <= 0) return;
  for (int ch = 1; ch < 4; ++ch) {
    if (relay_[ch] && power_[ch] >= breakLevel_) wireBroken_ = true;
  }
}

void Controller::Update(Time now) {
  // Motion goes first so RunJob sees a move that has ended and may start the next command.
  UpdateMotion(now);
  RunJob(now);
}

QByteArray Controller::Advance(Time now) {
  Update(now);
  QByteArray out;
  // Sent once per transfer, only when no partial command is pending and the line has been quiet
  // for kJobQuietTime.
  if (jobBytesUnconfirmed_ && pending_.isEmpty() && now - lastJobByte_ >= kJobQuietTime) {
    jobBytesUnconfirmed_ = false;
    out.append(static_cast<char>(kAck));
  }
  return out;
}

void Controller::RunJob(Time now) {
  // Commands run in order until a motion or pause reaches past now, the buffer ends, or the job is
  // held or stopped.
  while (jobRunning_ && !jobHeld_ && !jobStopped_) {
    if (motion_.active) {
      UpdateMotion(now);
      if (motion_.active) return;
    }
    if (jobCursor_ > now) return;  // a pause is running
    if (jobIndex_ >= job_.size()) {
      jobRunning_ = false;
      return;
    }
    // The break fires once, before the command at that index runs, and leaves the job stopped.
    if (breakAtCommand_ >= 0 && jobIndex_ == static_cast<std::size_t>(breakAtCommand_)) {
      breakAtCommand_ = -1;
      wireBroken_ = true;
      jobStopped_ = true;
      jobRunning_ = false;
      return;
    }
    const JobCommand c = job_[jobIndex_++];
    if (c.letter == 'a') {
      // The move starts at the cursor, which can lie before now, so it may already be partly or
      // wholly done on the next pass.
      StartMotion(jobCursor_, c.dx, c.dy, c.dz, c.count, MovePeriod());
    } else if (c.letter == 'p') {
      // The value is in milliseconds: 500 advances the cursor 0.5 s divided by the speed-up.
      jobCursor_ += Scaled(c.value / 1000.0);
    } else {
      ExecuteJobCommand(c);
    }
  }
}

void Controller::ExecuteJobCommand(const JobCommand& c) {
  switch (c.letter) {
    case 'l':
      overridePeriod_ = c.value;
      overrideActive_ = true;
      break;
    case 'v':
      if (c.slot >= 0 && c.slot < 4) periods_[c.slot] = c.value;
      break;
    case 'f':
      if (c.value >= 0 && c.value < 4) activeSlot_ = c.value;
      overrideActive_ = false;
      break;
    case 't':
      if (c.channel >= 1 && c.channel <= 3) {
        power_[c.channel] = c.value;
        powerChannel_ = c.channel;
      }
      CheckWire();
      break;
    case 'r':
      SwitchRelay(c.value != 0, c.channel);
      CheckWire();
      break;
    case 'w':
      jobHeld_ = true;
      break;
    default:
      break;
  }
  // After every job command, a broken wire with any relay on stops the job; "K" cannot continue it
  // while the wire stays broken.
  if (wireBroken_ && jobRunning_ && AnyRelay()) {
    jobStopped_ = true;
    jobRunning_ = false;
  }
}

void Controller::StopJob(Time now) {
  // resume_ holds the unrun rest of the move; hasResume_ is set only if some axis is left.
  if (!jobRunning_) return;
  FreezeMotion(now, &resume_);
  hasResume_ = resume_.x != 0 || resume_.y != 0 || resume_.z != 0;
  jobRunning_ = false;
  jobHeld_ = false;
  jobStopped_ = true;
}

QByteArray Controller::Receive(std::uint8_t byte, Time now) {
  // A job still unconfirmed is confirmed after the reply of the next
  // interactive command, never in front of it.
  Update(now);
  QByteArray reply;
  if (pending_.isEmpty()) {
    // A first byte no letter table knows is dropped; once a command has begun every byte is
    // payload.
    if (InteractivePayloadLength(byte) < 0 && JobPayloadLength(byte) < 0) return reply;  // noise
  }
  pending_.append(static_cast<char>(byte));
  const auto letter = static_cast<std::uint8_t>(pending_[0]);
  const int interactive = InteractivePayloadLength(letter);
  const int payload = interactive >= 0 ? interactive : JobPayloadLength(letter);
  if (pending_.size() < payload + 1) {
    // Job bytes restart the quiet time even mid-command, so the confirmation waits for the whole
    // transfer.
    if (interactive < 0) lastJobByte_ = now;
    return reply;
  }
  const QByteArray cmd = pending_;
  pending_.clear();
  if (interactive >= 0) {
    // Only interactive commands are logged; the Simulator compares the log size to spot a
    // completed command.
    log_.push_back(cmd);
    Execute(cmd, now, reply);
    if (jobBytesUnconfirmed_) {
      jobBytesUnconfirmed_ = false;
      reply.append(static_cast<char>(kAck));
    }
  } else {
    JobCommand c;
    DecodeJobCommand(reinterpret_cast<const std::uint8_t*>(cmd.constData()),
                     static_cast<std::size_t>(cmd.size()), c);
    job_.push_back(c);
    jobBytesUnconfirmed_ = true;
    lastJobByte_ = now;
  }
  return reply;
}

void Controller::Execute(const QByteArray& cmd, Time now, QByteArray& reply) {
  // Bytes are read unsigned so values 128 to 255 stay positive.
  const auto b = [&](int i) { return static_cast<std::uint8_t>(cmd[i]); };
  const auto ack = [&](int n) {
    for (int i = 0; i < n; ++i) reply.append(static_cast<char>(kAck));
  };
  switch (cmd[0]) {
    case 'X':
      reply.append(static_cast<char>(Status(now)));
      break;
    case 'Y':
      // A running job's move goes on; only an interactive motion is frozen.
      if (!jobRunning_) FreezeMotion(now, nullptr);
      ack(1);
      break;
    case 'E': {
      const Position p = CurrentPosition(now);
      // Kept so the next "A" can tell whether the program saw the current position.
      lastPositionReply_ = p;
      positionReplyIntact_ = true;
      ack(2);
      PutInt24(reply, p.x);
      PutInt24(reply, p.y);
      PutInt24(reply, p.z);
      break;
    }
    case 'O':
      ack(2);
      PutInt24(reply, oValue_);
      break;
    case 'J':
      ack(2);
      reply.append(static_cast<char>(powerChannel_));
      // powerChannel_ is only ever set within 1 to 3, so the index stays valid; only the low byte
      // is sent.
      reply.append(static_cast<char>(power_[powerChannel_] & 0xFF));
      break;
    case 'I': {
      ack(2);
      reply.append(static_cast<char>(activeSlot_));
      const int slot = b(1);
      // Slot numbers of 4 or more report the period of the running motion, or 0 when idle.
      PutWord(reply, slot < 4 ? periods_[slot] : (motion_.active ? motion_.period : 0));
      break;
    }
    case 'V':
      // Period bytes are low first: 0x20, 0x03 sets 800.
      if (b(1) < 4) periods_[b(1)] = b(2) | (b(3) << 8);
      ack(1);
      break;
    case 'F':
      if (b(1) < 4) activeSlot_ = b(1);
      overrideActive_ = false;
      ack(1);
      break;
    case 'R':
      SwitchRelay(b(1) != 0, b(2));
      CheckWire();
      // Switching on answers two acknowledge bytes when relayOnExtraByte_ is set.
      ack(b(1) != 0 && relayOnExtraByte_ ? 2 : 1);
      break;
    case 'T':
      if (b(1) >= 1 && b(1) <= 3) {
        power_[b(1)] = b(2);
        powerChannel_ = b(1);
      }
      CheckWire();
      ack(1);
      break;
    case 'H':
      ack(2);
      switch (b(1)) {
        case 0:
          reply.append(producer_);
          break;
        case 1:
          reply.append(model_);
          break;
        case 2:
          reply.append(version_);
          break;
        case 3:
          PutWord(reply, areaX_);
          PutWord(reply, areaY_);
          PutWord(reply, areaZ_);
          PutWord(reply, 0);
          break;
        case 4:
          PutInt24(reply, minutes_);
          PutWord(reply, jobs_);
          PutInt24(reply, 0);
          break;
        default:
          break;
      }
      break;
    case 'A': {
      JobCommand m;
      // The 13 payload bytes plus the letter are decoded as a 14-byte job move "a".
      QByteArray asJob = cmd;
      asJob[0] = 'a';
      DecodeJobCommand(reinterpret_cast<const std::uint8_t*>(asJob.constData()), 14, m);
      {
        const Position at = CurrentPosition(now);
        // Counts the move if no intact position reply exists or the x/y position changed since it;
        // z is not compared.
        if (!positionReplyIntact_ || at.x != lastPositionReply_.x ||
            at.y != lastPositionReply_.y) {
          ++movesFromUnread_;
        }
      }
      // During a job the move is acknowledged but not carried out.
      if (!jobRunning_) {
        FreezeMotion(now, nullptr);
        StartMotion(now, m.dx, m.dy, m.dz, m.count, MovePeriod());
      }
      ack(1);
      break;
    }
    case 'S':
      axisSetup_ = b(1);
      ack(1);
      break;
    case 'P':
      slowTurn_ = !slowTurn_;
      if (!slowTurn_) overrideActive_ = false;
      ack(1);
      break;
    case 'L':
      // Inside the slow-turn bracket "L" sets the period of the moves that
      // follow; after the bracket is closed ("L" 1 1 ends a slow turn) the
      // slot's period applies again.
      overridePeriod_ = b(1) | (b(2) << 8);
      overrideActive_ = slowTurn_;
      ack(1);
      break;
    case 'B': {
      if (!jobRunning_ && !motion_.active) {
        const Position p = pos_;
        // Homing uses slot 0 and one step per unit of distance: x of 2000 at period 400 takes 0.6
        // s.
        const int period = periods_[0] > 0 ? periods_[0] : kDefaultPeriod;
        // The axis byte is an ASCII digit; a Z homing sets no homed flag in FinishMotion.
        if (b(1) == '1') StartMotion(now, -p.x, 0, 0, static_cast<int>(std::llabs(p.x)), period, 1);
        if (b(1) == '2') StartMotion(now, 0, -p.y, 0, static_cast<int>(std::llabs(p.y)), period, 2);
        if (b(1) == '4') StartMotion(now, 0, 0, -p.z, static_cast<int>(std::llabs(p.z)), period, 4);
      }
      ack(1);
      break;
    }
    case 'Q':
      StopJob(now);
      // The y position after the stop is kept for the reply to "O".
      oValue_ = static_cast<std::int32_t>(CurrentPosition(now).y);
      ack(1);
      break;
    case 'C':
      // Clearing also drops a pending confirmation, so a discarded job is never acknowledged.
      job_.clear();
      jobIndex_ = 0;
      jobBytesUnconfirmed_ = false;
      jobRunning_ = jobHeld_ = jobStopped_ = false;
      hasResume_ = false;
      ack(1);
      break;
    case 'G':
      // A held job resumes from now; otherwise a stored job restarts from its first command and
      // counts one more job.
      if (jobRunning_ && jobHeld_) {
        jobHeld_ = false;
        jobCursor_ = now;
      } else if (!jobRunning_ && !job_.empty()) {
        jobIndex_ = 0;
        jobRunning_ = true;
        jobStopped_ = false;
        overrideActive_ = false;
        jobCursor_ = now;
        ++jobs_;
      }
      ack(1);
      break;
    case 'K':
      if (jobStopped_ && !wireBroken_) {
        jobStopped_ = false;
        jobRunning_ = true;
        jobCursor_ = now;
        if (hasResume_) {
          // The rest is rerun with a step count equal to its straight length: (300, 400, 0) gives
          // 500.
          const std::int64_t len = static_cast<std::int64_t>(std::sqrt(
              double(resume_.x * resume_.x + resume_.y * resume_.y + resume_.z * resume_.z)));
          StartMotion(now, resume_.x, resume_.y, resume_.z, static_cast<int>(len), MovePeriod());
          hasResume_ = false;
        }
      }
      ack(1);
      break;
    case '@':
      // The program aborts a transfer with a run of these bytes: the buffer
      // is dropped and nothing is answered.
      job_.clear();
      jobIndex_ = 0;
      jobBytesUnconfirmed_ = false;
      break;
    default:
      break;
  }
}

}  // namespace vm::sim
