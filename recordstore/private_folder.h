#pragma once

// A folder only its user can enter: the temporary folder, which holds notes, exports and the
// downloaded version file. Elsewhere than on Windows it is created with mode 0700; an existing
// one must be a real folder (not a link) of the same user, and is closed to others when it is
// not. The operating-system calls for it live in private_folder.cpp alone.

#include <QString>

// Creates the folder (and missing parents) or checks the one there; IoError, with the reason,
// when it cannot be created or is a link or belongs to another user.
void ensurePrivateFolder(const QString &path);

// The per-user folder under which the temporary folder goes: the user's runtime folder when the
// system gives one, else the system's temporary folder.
QString privateTempBase();
// A name that tells users apart in a shared temporary folder ("" where the base is per-user).
QString perUserSuffix();
