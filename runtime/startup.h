#pragma once
// Start-up: the window and its controls, built from the window's description.
#include "runtime/description.h"
#include "runtime/form.h"
#include "runtime/platform.h"
#include "runtime/window_table.h"

namespace runtime {

// Builds the form from a read description, each control under its parent, each picture
// decoded once. Throws RuntimeError: kMalformedDescription for what the form cannot be built
// from, kInvalidPicture naming the control whose picture does not decode.
Form build_form(const description::Description& description, Platform& platform);

// Reads the description an entry of the table of windows points at, checks the entry's length
// and GUID against the description's header, and builds the form.
Form load_form(const WindowTableEntry& entry, Platform& platform);

}  // namespace runtime
