#include "signon/dialogue.h"

#include <cstring>

#include "signon/field_editor.h"
#include "signon/pause.h"
#include "signon/program_state.h"
#include "signon/startup.h"
#include "signon/user_register.h"
#include "toolbox/dos/files.h"
#include "toolbox/screen/key_mapping.h"
#include "toolbox/screen/keyboard_input.h"
#include "toolbox/screen/screen_output.h"

using platform::Byte;
using platform::KeyCode;
using platform::Word;

namespace signon {

using namespace toolbox;

namespace {

// The row of the next line of the dialogue: 10 at the start of a pass, 2 further down after each line.
Word PromptRow = 10;

constexpr int kPromptColumn = 20;
constexpr Byte kBell = 7;
// Long enough to read a found user's name: about half a second.
constexpr Word kNamePauseTicks = 9;

// ShowField, EditField and ShowField again, the order every field of the dialogue is edited in.
void AskField(int row, int column, int width, bool idOnly) {
  ShowField(row, column, width);
  EditField(row, column, width, idOnly);
  ShowField(row, column, width);
}

bool LeftWithEscOrF3() { return LastKey == kEscKey || LastKey == kF3Key; }

// The user is already active elsewhere: Esc leaves, Enter signs on regardless.
void WarnActiveUser() {
  ConsoleOut(kBell);
  WriteAt(PromptRow, kPromptColumn, "Warning!  This user is currently active.");
  PromptRow += 2;
  WriteAt(PromptRow, kPromptColumn, "<ESC> to abort.  <ENTER> to Reset User.");
  KeyCode key;
  do {
    key = ReadKey();
  } while (key != kEscKey && key != kEnterKey);
  if (key == kEscKey) ExitSignOn();
}

void GreetFoundUser() {
  HideCursor();
  // Released before the warning below, so that the lock is not held while the user thinks, and Esc
  // there can exit directly.
  ReleaseRegisterLock();
  SignedOn = true;
  WriteAt(PromptRow, kPromptColumn, "User Name: ");
  WriteAt(PromptRow, 32, RecordName(WorkingRecord));
  PauseTicks(kNamePauseTicks);
  PromptRow += 2;
  if (FileExists(InUseMarker())) WarnActiveUser();
}

void OfferNewUser() {
  ConsoleOut(kBell);
  WriteAt(PromptRow, kPromptColumn, "This user was not found!");
  PromptRow += 2;
  WriteAt(PromptRow, kPromptColumn, "Do you want to add a new user (Y or N)?");
  // The default answer: Enter without typing leaves the field untouched, so it counts as no.
  FieldBuffer[1] = 'N';
  AskField(PromptRow, 60, 1, false);
  PromptRow += 2;
  // Esc and F3 only end this edit: the answer in the field decides.
  if (FieldBuffer[1] == 'Y') {
    // The lock is still held here, so the search and the saving of a new user fall under one lock.
    AddNewUser();
    if (SignedOn)
      SaveUserRecord(false);
    else
      ReleaseRegisterLock();
  } else {
    ReleaseRegisterLock();
  }
}

}  // namespace

void SignOnRound() {
  ShowCursor();
  PromptRow = 10;
  ClearRect(5, 5, 20, 76);
  // An edit ended without typing keeps the buffer as it was, so the previous round's text must go;
  // the blank in position 1 is also what the empty-ID test below looks for.
  FieldBuffer.Blank(1, 10);
  WriteAt(PromptRow, kPromptColumn, "Enter User's ID............");
  AskField(PromptRow, 48, 8, true);
  if (LeftWithEscOrF3()) ExitSignOn();
  UserId = FieldBuffer.Span(1, 8);
  SetRecordId(WorkingRecord, UserId);
  if (UserId[1] == ' ') {
    SignedOn = false;
    ConsoleOut(kBell);
    return;
  }
  // Rows from here: a found user's name on 12, the warning on 14 and 16; for a new user the
  // question on 14, the name on 16 and the confirmation on 18.
  PromptRow = 12;
  LookUpUser();
}

void LookUpUser() {
  if (!TakeRegisterLock()) ExitAfterKey();
  if (FindUser())
    GreetFoundUser();
  else
    OfferNewUser();
}

void AddNewUser() {
  SetRecordId(WorkingRecord, UserId);
  FieldBuffer.Blank(1, FieldBuffer.cells.size());
  WriteAt(PromptRow, kPromptColumn, "User's Name..");
  AskField(PromptRow, 34, 30, false);
  SetRecordName(WorkingRecord, FieldBuffer.Span(1, 30));
  PromptRow += 2;
  if (LeftWithEscOrF3()) {
    ReleaseRegisterLock();
    ExitSignOn();
  }
  FieldBuffer[1] = 'N';
  WriteAt(PromptRow, kPromptColumn, "Is this correct (Y or N)?...");
  // Not AskField: the closing ShowField has to wait until the answer is reduced to Y or N, so that
  // the screen shows what is acted on.
  ShowField(PromptRow, 50, 1);
  EditField(PromptRow, 50, 1, false);
  if (FieldBuffer[1] != 'Y') FieldBuffer[1] = 'N';
  ShowField(PromptRow, 50, 1);
  SignedOn = FieldBuffer[1] == 'Y';
  // Leaving wins over the answer just given.
  if (LeftWithEscOrF3()) {
    ReleaseRegisterLock();
    ExitSignOn();
  }
  // A refused entry is wiped from the working record and UserId; SignedOn stays false, so
  // OfferNewUser releases the lock and another round follows.
  if (!SignedOn) {
    SetRecordName(WorkingRecord, "                              ");
    UserId = "        ";
    SetRecordId(WorkingRecord, UserId);
  }
}

}  // namespace signon
