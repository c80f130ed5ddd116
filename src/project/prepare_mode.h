// Preparation of a project's cutting path for the current work mode: turning
// (plain cutting when neither table nor spindle is chosen), rotary cutting, or
// plain cutting for modes 2 and 3. Used by re-preparation after the settings
// dialog: it starts from the project's kept drawing, so the result is what a
// fresh load in the current mode gives.
#pragma once

namespace vm {

class TMDIChild;

// False when the preparation failed (its reason has been shown and the window
// has been asked to close).
bool PrepareForCurrentMode(TMDIChild& project);

// What closing the settings dialog does with one project window: in cutting
// (mode 2) a project whose connector search has completed keeps its path, in
// serial cutting (mode 3) every project keeps its path; otherwise the project
// is prepared again for the current mode. A complete plain-cutting path is
// kept when the operator stops its new preparation: an interrupted run never
// turns a complete project into an incomplete one. Returns true when the
// project was prepared again, with `ok` false when that failed (as above).
bool ReprepareForCurrentMode(TMDIChild& project, bool& ok);

}  // namespace vm
