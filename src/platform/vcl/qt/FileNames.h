#pragma once
// What a Linux file name takes, for the save dialog: the room a name has in a folder, and
// why a name the student chose cannot be saved under (said in Russian, as the window is).

#include <QString>

// The most bytes a file name takes in `folder`: 255 on the usual file systems (NAME_MAX
// when the folder cannot be asked).
int NameBytesIn(const QString& folder);

// Why the dialog must not return `chosen`, the full path it would return for `typed`, the
// text of its name box: a message for the student, or empty when the name will do. A "/"
// is a folder's end, as in any name box of the desktop; one that leads to no folder is
// taken for a character of the name, which a file name cannot hold.
QString ChosenNameProblem(const QString& typed, const QString& chosen);
