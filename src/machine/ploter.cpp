#include "machine/ploter.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "drawing/definicje.h"
#include "drawing/move_encoding.h"
#include "drawing/rounding.h"
#include "machine/machine_globals.h"
#include "machine/serial.h"
#include "shell/interfejs.h"
#include "shell/konfig.h"
#include "shell/messages.h"
#include "shell/options.h"

namespace vm {

namespace {

// The current exchange has lost a reply byte: the rest of its reply is not
// waited for.
bool g_exchangeFailed = false;
// The link's failure has been shown and the controller has not answered since.
bool g_failureReported = false;
// The operator has given a new command: the next exchange first opens a
// port that was lost.
bool g_reopenWanted = false;
// Makes the operator's probe for the waits that are given none.
WaitProbeFactory g_waitProbeFactory;
// An exchange failed: before the next command the line must go quiet,
// counted from g_resyncSince.
bool g_resyncNeeded = false;
std::chrono::steady_clock::time_point g_resyncSince;

void WaitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void ReportLinkFailure(const QString& caption) {
  if (g_failureReported) return;
  g_failureReported = true;
  ShowMessageBox(Tr("Control", "ploterBrakLacznosci"), true, caption);
}

// Marks the current exchange failed: its reply (or what is left of it) may
// still come, so the next exchange first waits for the line to go quiet.
// A reply may still come for the exchange just written: it is not read now,
// and the next exchange first waits for the line to go quiet.
void AwaitStrayReply() {
  g_exchangeFailed = true;
  g_resyncSince = std::chrono::steady_clock::now();
  g_resyncNeeded = true;
}

void ExchangeFailed() {
  SerialState.PortError = true;
  AwaitStrayReply();
}

// Commands that can only make the machine safer: stop the motion ("Y"), stop
// the job ("Q"), switch a heating channel off ("R" 0 channel).
bool MakesSafer(const QByteArray& text) {
  return text == "Y" || text == "Q" || (text.size() == 3 && text[0] == 'R' && text[1] == 0);
}

// `blind`: the command is written whatever became of the link and its reply
// is not read (the closing of a slow turn after a failure).
void StartExchange(const QByteArray& text, bool report, bool blind = false) {
  if (g_reopenWanted) {
    // The operator gave a new command: a port that was lost is opened again.
    g_reopenWanted = false;
    ReopenLostPort();
  }
  // A command that makes the machine safer is written at once, whatever
  // became of the link; on a failed link its reply is not waited for. Every
  // other command waits for a status query that answers.
  const bool safer = MakesSafer(text);
  if (SerialState.PortError) {
    if (safer) blind = true;
    if (!blind) {
      g_exchangeFailed = true;
      SerialState.LastError = kNotWritten;
      return;
    }
  }
  const bool urgent = blind || safer;
  if (g_resyncNeeded && !urgent) {
    // A reply of a failed exchange that comes late is thrown away here.
    DiscardUntilQuiet(g_resyncSince, ReadTimeoutMs(), 5 * ReadTimeoutMs());
    g_resyncNeeded = false;
  } else {
    DiscardInput();
  }
  g_exchangeFailed = false;
  SendString(text);
  if (SerialState.PortError || SerialState.LastError != 0) {
    ExchangeFailed();
    if (report) ReportLinkFailure(QStringLiteral("wr "));
  } else if (blind) {
    // Its reply, if one comes, is thrown away before the next exchange.
    AwaitStrayReply();
  }
}

// Reads an 8-character identity text after "H" n; false when the reply broke off.
bool ReadIdentityText(int n, QByteArray& out) {
  SendCommand(Bytes({'H', n}));
  ReadAck(2);
  QByteArray text;
  for (int i = 0; i < 8 && !LinkFailed(); ++i) text.append(static_cast<char>(ReadReplyByte()));
  if (LinkFailed()) return false;
  out = text;
  return true;
}

// The travel the machine may report for an axis (mm); a limit outside it,
// from the machine or from the command line, is ignored.
constexpr int kLimitXMin = 1000, kLimitXMax = 10000;
constexpr int kLimitYMin = 600, kLimitYMax = 10000;

// A limit from the command line replaces the machine's only when it is an
// integer the machine itself could have reported: a zero, negative or huge
// limit would turn jogs round or overflow the move command.
void ApplyLimitOption(const char* name, int least, int most, std::int32_t& limit) {
  QString value;
  if (!GetOptionValue(QString::fromLatin1(name), value)) return;
  bool ok = false;
  const int v = value.trimmed().toInt(&ok);
  if (ok && v >= least && v <= most) limit = v;
}

}  // namespace

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray s;
  for (int v : values) s.append(static_cast<char>(v));
  return s;
}

void Command(const QByteArray& text) {
  SendCommand(text);
  ReadAck(1);
}

void SendCommand(const QByteArray& text) { StartExchange(text, true); }

void SendCommandSilently(const QByteArray& text) { StartExchange(text, false); }

void SendBlind(const QByteArray& text) { StartExchange(text, false, true); }

std::uint8_t ReadReplyByte() {
  if (g_exchangeFailed) {
    SerialState.LastError = kReadTimedOut;
    return 0;
  }
  const std::uint8_t b = ReadByte();
  if (SerialState.LastError != 0) {
    // A missing byte ends the exchange: waiting for the rest would only cost
    // more time-outs, and reading it later would shift the next replies.
    ExchangeFailed();
    ReportLinkFailure(QString());
    return 0;
  }
  g_failureReported = false;
  return b;
}

void ReadAck(int count) {
  for (int i = 0; i < count; ++i) ReadReplyByte();
}

std::int32_t ReadInt24() {
  const std::int32_t b0 = ReadReplyByte();
  const std::int32_t b1 = ReadReplyByte();
  const std::int32_t b2 = ReadReplyByte();
  std::int32_t v = b0 | (b1 << 8) | (b2 << 16);
  if (v & 0x800000) v -= 0x1000000;
  return v;
}

std::uint16_t ReadWord() {
  const std::uint16_t lo = ReadReplyByte();
  const std::uint16_t hi = ReadReplyByte();
  return static_cast<std::uint16_t>(lo | (hi << 8));
}

bool LinkFailed() { return SerialState.PortError || SerialState.LastError != 0; }

void NewOperatorCommand() {
  g_failureReported = false;
  g_reopenWanted = true;
}

void ReadStatus() {
  SerialState.PortError = false;
  SendCommand("X");
  const std::uint8_t status = g_exchangeFailed ? 0 : ReadReplyByte();
  PlotState.Status = LinkFailed() ? 0 : status;
}

void StopMotion() {
  Command("Y");
  ReadStatus();
}

bool ReadPosition() {
  SendCommand("E");
  ReadAck(2);
  const std::int32_t x = ReadInt24();
  const std::int32_t y = ReadInt24();
  const std::int32_t z = ReadInt24();
  // A broken-off reply leaves the last known position.
  if (LinkFailed()) return false;
  PlotState.X = Round(x / Machine.CalibrationX);
  PlotState.Y = Round(y / Machine.CalibrationY);
  PlotState.Z = z % Machine.StepsPerTurn;
  return true;
}

void ReadValueO() {
  SendCommand("O");
  ReadAck(2);
  const std::int32_t v = ReadInt24();
  if (!LinkFailed()) PlotState.OValue = Round(v / Machine.CalibrationY);
}

void ReadPower() {
  SendCommand("J");
  ReadAck(2);
  const std::uint8_t channel = ReadReplyByte();
  const std::uint8_t power = ReadReplyByte();
  if (LinkFailed()) return;
  PlotState.PowerChannel = channel;
  PlotState.Power = power;
}

void ReadSpeeds() {
  for (int k = 0; k <= 3; ++k) {
    SendCommand(Bytes({'I', k}));
    ReadAck(2);
    const std::uint8_t slot = ReadReplyByte();
    const std::uint32_t period = ReadWord();
    if (LinkFailed()) return;
    PlotState.SpeedSlot = slot;
    const std::uint32_t scaled = period * static_cast<std::uint32_t>(Machine.SpeedFactor);
    PlotState.Speeds[k] = scaled > 0xFFFF ? 0 : static_cast<std::uint16_t>(scaled);
  }
  SendCommand(Bytes({'I', 255}));
  ReadAck(2);
  const std::uint8_t slot = ReadReplyByte();
  const std::uint16_t actual = ReadWord();
  if (LinkFailed()) return;
  PlotState.SpeedSlot = slot;
  PlotState.ActualSpeed = actual;
  if (PlotState.SpeedSlot <= 3) PlotState.Speed = PlotState.Speeds[PlotState.SpeedSlot];
}

void SetSpeed(std::uint16_t period) {
  ReadStatus();
  if (LinkFailed()) return;
  if (PlotState.SpeedSlot <= 3) {
    // Only a command that was sent has an acknowledge byte to read.
    QByteArray word;
    WordToChars(period, word);
    Command(QByteArray(1, 'V') + static_cast<char>(PlotState.SpeedSlot) + word);
  }
  ReadSpeeds();
}

void HeaterRelayOn() {
  if (PlotState.Status & kStatusRelay) Command(Bytes({'R', 1, PlotState.PowerChannel}));
}

void SetPowerLevel() {
  HeaterRelayOn();
  const int channel = PlotState.PowerChannel;
  if (channel >= 1 && channel <= 3) {
    Command(Bytes({'T', channel, PlotState.Power & 0xFF}));
    HeaterRelayOn();
  }
}

void HeatingOff() {
  for (int channel = 1; channel <= 3; ++channel) Command(Bytes({'R', 0, channel}));
}

void ToggleHeater() {
  if (PlotState.Status & kStatusRelay) {
    HeatingOff();
  } else if (Machine.FamilyJXFlag) {
    PowerRamp(PlotState.PowerChannel, PlotState.Power * 100 / 255);
  } else {
    Command(Bytes({'R', 1, PlotState.PowerChannel}));
  }
}

void PowerRamp(int channel, int percent) {
  percent = std::clamp(percent, 0, 100);
  const int target = percent * 255 / 100;
  const double pause = Dlgkonfig().Pauza_w_kacie.Value();
  const int steps = pause > 600 ? Round(pause) / 60 : 10;
  Command(Bytes({'R', 0, channel}));
  if (LinkFailed()) return;
  WaitMs(100);
  Command(Bytes({'T', channel, 4}));
  if (LinkFailed()) return;
  WaitMs(100);
  Command(Bytes({'R', 1, channel}));
  for (int i = 1; i <= steps && !LinkFailed(); ++i) {
    const int level = i * target / steps;
    Command(Bytes({'T', channel, level}));
    if (LinkFailed()) return;
    if (level >= 13) {
      ReadStatus();
      if (LinkFailed() || (PlotState.Status & kStatusWireBroken)) return;
    }
    Command(Bytes({'R', 1, channel}));
  }
}

void SetWaitProbeFactory(WaitProbeFactory factory) { g_waitProbeFactory = std::move(factory); }

bool WaitWhileBusy(AbortProbe* probe, int timeoutMs) {
  Machine.WaitingIdle = true;
  QElapsedTimer clock;
  clock.start();
  WaitMs(1);
  ReadStatus();
  std::unique_ptr<AbortProbe> operatorProbe;
  if (!probe && (PlotState.Status & kStatusBusy) && g_waitProbeFactory) {
    operatorProbe = g_waitProbeFactory();
    probe = operatorProbe.get();
  }
  bool idle = true;
  while (PlotState.Status & kStatusBusy) {
    if ((probe && probe->aborted()) || clock.elapsed() >= timeoutMs) {
      // The operator (or the time-out) gives up the wait: the motion is
      // stopped so that nothing is sent to a machine still moving.
      StopMotion();
      idle = false;
      break;
    }
    WaitMs(10);
    ReadStatus();
  }
  // A close request or key taken just as the machine came to rest still
  // counts: what was to follow the wait does not start.
  if (idle && probe && probe->aborted()) idle = false;
  Machine.WaitingIdle = false;
  return idle && !LinkFailed();
}

void ReadMachineInfo() {
  // A reply that breaks off leaves what was known before; the exchanges that
  // would follow it are not tried.
  QByteArray text;
  if (ReadIdentityText(0, text)) {
    PlotState.Producer = text;
    if (ReadIdentityText(1, text)) {
      PlotState.Model = text;
      // A family's factors replace the defaults, never those of the machine
      // connected before.
      Machine.ResetFamily();
      if (PlotState.Model.startsWith("JX")) {
        Machine.FamilyJXFlag = true;
        Machine.MaxTravelSpeed = 1000;
        Machine.MaxCuttingSpeed = 1000;
        Machine.SpeedFactor = 3;
      }
      if (ReadIdentityText(2, text)) {
        PlotState.Version = text;
        SendCommand(Bytes({'H', 4}));
        ReadAck(2);
        const std::int32_t minutes = ReadInt24();
        const std::uint16_t jobs = ReadWord();
        ReadAck(3);
        if (!LinkFailed()) {
          PlotState.RunningMinutes = minutes;
          PlotState.FileCount = jobs;
          SendCommand(Bytes({'H', 3}));
          ReadAck(2);
          const int x = ReadWord();
          const int y = ReadWord();
          const int z = ReadWord();
          ReadAck(2);
          if (!LinkFailed()) {
            if (x >= kLimitXMin && x <= kLimitXMax) WorkingAreaLimits.X = x;
            if (y >= kLimitYMin && y <= kLimitYMax) WorkingAreaLimits.Y = y;
            if (z >= 1 && z <= 50000) WorkingAreaLimits.Z = z;
          }
        }
      }
    }
  }
  ApplyLimitOption("limitX", kLimitXMin, kLimitXMax, WorkingAreaLimits.X);
  ApplyLimitOption("limitY", kLimitYMin, kLimitYMax, WorkingAreaLimits.Y);
}

double RotationAngle() { return PlotState.Z * 360.0 / Machine.StepsPerTurn; }

void LoadCalibration() {
  Machine.CalibrationX = 1 + Dlgkonfig().feKalibracjaX.Value() / 100;
  Machine.CalibrationY = 1 + Dlgkonfig().feKalibracjaY.Value() / 100;
}

void SelectStepsPerTurn() {
  if (PlotState.Model.startsWith("KJ") && Dlgkonfig().StolikSwitch.ItemIndex() == 1) {
    Machine.StepsPerTurn = 250000;
  } else if (HasSwitch(QStringLiteral("Zgear40"))) {
    Machine.StepsPerTurn = 100000;
  } else {
    Machine.StepsPerTurn = 50000;
  }
}

namespace {

// The move a jog key asks for from (x, y) on a travel of lx by ly (machine
// units), as dX, dY and turns dZ; false for a key that runs no jog.
bool JogDelta(int key, double x, double y, double lx, double ly, bool homed, double& dX,
              double& dY, double& dZ) {
  dX = dY = dZ = 0;
  switch (key) {
    case 33:
      dZ = -10;
      break;
    case 34:
      dZ = 10;
      break;
    case 37:
    case 100:
      dX = homed ? -x : -lx;
      break;
    case 39:
    case 102:
      dX = lx - x;
      break;
    case 38:
    case 104:
      dY = ly - y;
      break;
    // Before homing the position is unknown: the jog down runs by the X
    // travel, like the jog to the left.
    case 40:
    case 98:
      dY = homed ? -y : -lx;
      break;
    case 97: {
      const double m = Round(std::min(x, y));
      dX = -m;
      dY = -m;
      break;
    }
    case 99: {
      const double m = Round(std::min(lx - x, y));
      dX = m;
      dY = -m;
      break;
    }
    case 103: {
      const double m = Round(std::min(x, ly - y));
      dX = -m;
      dY = m;
      break;
    }
    case 105: {
      const double m = Round(std::min(lx - x, ly - y));
      dX = m;
      dY = m;
      break;
    }
    default:
      return false;
  }
  return true;
}

bool IsJogMoveKey(int key) {
  double dX, dY, dZ;
  return JogDelta(key, 0, 0, 0, 0, true, dX, dY, dZ);
}

}  // namespace

void JogMove(int key, AbortProbe* probe) {
  if (!WaitWhileBusy(probe)) return;
  if (!IsJogMoveKey(key)) return;
  // The run to the end of travel is computed from where the wire stands
  // now; without a position read just now nothing is sent (the failed
  // exchange has told the operator).
  if (!ReadPosition()) return;
  double dX, dY, dZ;
  JogDelta(key, PlotState.X, PlotState.Y, WorkingAreaLimits.X * 100.0,
           WorkingAreaLimits.Y * 100.0, PlotState.Status & kStatusHomed, dX, dY, dZ);
  if (dX == 0 && dY == 0 && dZ == 0) return;
  const int mode = Dlgkonfig().Mode.ItemIndex();
  if (mode == 0) {
    Command(Bytes({'R', 1, 3}));
  } else if (mode >= 1 && mode <= 3) {
    if (Machine.FamilyJXFlag) {
      PowerRamp(2, PlotState.Power * 100 / 255);
    } else {
      Command(Bytes({'R', 1, 2}));
    }
  }
  if (LinkFailed()) return;
  if (!Machine.FamilyJXFlag) WaitMs(Round(Dlgkonfig().Pauza_w_kacie.Value()));
  QByteArray cmd;
  std::int32_t count = 0;
  EncodeMove(Machine.SpeedFactor, Round(dX * Machine.CalibrationX),
             Round(dY * Machine.CalibrationY), cmd, count, Round(dZ * Machine.StepsPerTurn));
  if (count > 0 && !cmd.isEmpty()) Command(cmd);
  WaitMs(1);
  if (dZ != 0) SaveZRequested = true;
}

void ResetPloter() {
  g_exchangeFailed = false;
  g_resyncNeeded = false;
  g_failureReported = false;
  g_reopenWanted = false;
  g_waitProbeFactory = nullptr;
}

}  // namespace vm
