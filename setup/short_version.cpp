/*
 * Builds the version text from two lines of the version file, read strictly forwards with each
 * step's result passed to IoCheck.
 */
#include "setup/short_version.h"

#include "platform/runtime/files.h"
#include "setup/launcher_state.h"
#include "toolbox/dos/dos_strings.h"

namespace runtime = platform::runtime;

using runtime::PString;

namespace setup {

using namespace toolbox;

namespace {

constexpr const char* kVersionFile = "BLG.VER";

}  // namespace

void ReadShortVersion() {
  runtime::TextFile file;
  PString<3> release;
  PString<2> level;
  runtime::AssignText(file, kVersionFile);
  runtime::IoCheck(runtime::ResetText(file, platform::dos::kAccessRead | platform::dos::kDenyNone),
                   kVersionFile);
  runtime::IoCheck(runtime::SkipLine(file), kVersionFile);
  runtime::IoCheck(runtime::ReadChars(file, release, 3), kVersionFile);
  runtime::IoCheck(runtime::SkipLine(file), kVersionFile);
  runtime::IoCheck(runtime::ReadChars(file, level, 2), kVersionFile);
  runtime::IoCheck(runtime::SkipLine(file), kVersionFile);
  // 4.2 and 07 join to 4.207; 3 + 2 characters are just what ShortVersion holds.
  ShortVersion = Concat(release, level).view();
  runtime::IoCheck(runtime::CloseText(file), kVersionFile);
}

}  // namespace setup
