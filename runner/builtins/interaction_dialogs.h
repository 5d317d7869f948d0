// The dialogs behind the interaction builtins, and what they leave for the file layer.
//
// No dialog service exists yet: each entry of InteractionDialogs_Service() is null, and
// the builtins then answer as a dialog the player cancelled would (a headless run has
// nobody to ask), after writing what they would have shown to the debug console. A
// window layer puts its dialogs in the entries; tests put theirs.
#pragma once

#include <string>
#include <vector>

struct InteractionDialogService {
  void (*message)(const char* caption, const char* text) = nullptr;
  // True for yes.
  bool (*question)(const char* caption, const char* text) = nullptr;
  // False when cancelled; the entered text in `answer` otherwise.
  bool (*inputQuery)(const char* caption, const char* prompt, const char* defaultText, std::string& answer) = nullptr;
  // The chosen path, "" when cancelled. `save` asks for a file to write.
  std::string (*chooseFile)(bool save, const char* filter, const char* name, const char* folder,
                            const char* title) = nullptr;
};
InteractionDialogService& InteractionDialogs_Service();

// The caption of every runner dialog: the display name copied when the group registered.
const char* Dialog_Caption();
void Dialog_SetCaption(const char* displayName);

// Files the player chose in a file dialog, newest first (no test for duplicates): the
// file layer lets the game read the files of the read list and write those of the write
// list even outside the save area.
struct ChosenFile {
  std::string path;
  bool directory = false;
};
std::vector<ChosenFile>& FileSandbox_ReadList();
std::vector<ChosenFile>& FileSandbox_WriteList();
