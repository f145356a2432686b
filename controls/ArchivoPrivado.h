#pragma once
// Files and folders the program writes with company data are for its own user alone (0600,
// folders 0700), whatever the process's umask. Every such file and folder the program makes goes
// through here. A company's SQLite file, and a file every station of a company writes (the punch
// copy), are the exception, on purpose: several users may share them through their folder's
// rights, so such a file the program makes follows its folder (see preparaSegunCarpeta), and an
// existing one keeps the mode it has.
#include <QFile>
#include <QString>

#include <functional>

#ifndef TRELMIC_EXPORT
#if defined(TRELMIC_BUILD)
#define TRELMIC_EXPORT Q_DECL_EXPORT
#else
#define TRELMIC_EXPORT Q_DECL_IMPORT
#endif
#endif

namespace kv {

inline constexpr QFileDevice::Permissions kPermisosPrivados = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Opens f for writing as a private file: created so, or an existing one made so before anything
// is written into it. A QSaveFile's new file is made so, and takes the name with that mode.
TRELMIC_EXPORT bool abrePrivado(QFileDevice& f, QIODevice::OpenMode modo = QIODevice::WriteOnly);
// An empty private file at ruta (an existing one emptied), for an engine or program that writes
// it next and keeps its mode (SQLite's VACUUM INTO, pg_dump's -f).
TRELMIC_EXPORT bool preparaPrivado(const QString& ruta);
// A private copy of fuente at destino (an existing destino replaced), whatever fuente's mode: a
// template copied to be filled in with company data.
TRELMIC_EXPORT bool copiaPrivada(const QString& fuente, const QString& destino);
// The folder with its missing levels; the levels made here are private, existing ones keep
// their mode (a folder the user chose may be shared on purpose).
TRELMIC_EXPORT bool creaCarpetaPrivada(const QString& carpeta);

// The mode of a shared file made in carpeta: the owner's read and write, plus read and write for
// the group when the folder lets its group write in it, and for everyone else when it lets them
// write in it. A folder everyone may write in with the sticky bit (like /tmp) shares nothing.
TRELMIC_EXPORT QFileDevice::Permissions permisosSegunCarpeta(const QString& carpeta);
// Makes the new, empty file ruta (false when it exists) with permisosSegunCarpeta of its folder,
// whatever the umask. SQLite gives its -wal and -shm files the mode of the database file.
TRELMIC_EXPORT bool preparaSegunCarpeta(const QString& ruta);
// Makes the missing folder carpeta (its parent must exist) shared as a file made in the parent
// would be, with the right to enter it; the group the system gave it (a parent with the setgid
// bit passes it on, and its group) stays. An existing one of this user is put right as it would be
// made now, its files of this user too (group, setgid bit, modes). True when it is there.
TRELMIC_EXPORT bool creaCarpetaSegunCarpeta(const QString& carpeta);
// Opens f for writing as a file several users share through its folder: a file made here (a
// missing one, or a QSaveFile's new file) gets permisosSegunCarpeta; an existing one opened in
// place keeps its mode.
TRELMIC_EXPORT bool abreSegunCarpeta(QFileDevice& f, QIODevice::OpenMode modo = QIODevice::WriteOnly);
// The two opens above give up a file whose mode cannot be set (a file system that keeps no
// modes): false, nothing written, a QSaveFile's old file as it was, the device closed.
// Seam: how the mode of an open file is set (tests make it fail).
TRELMIC_EXPORT std::function<bool(QFileDevice&, QFileDevice::Permissions)>& ponePermisos();

} // namespace kv
