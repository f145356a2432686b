#pragma once
// Files and folders the program writes with company data are for its own user alone (0600,
// folders 0700), whatever the process's umask. A umask set at start-up would also reach the
// company's SQLite file, which several stations may share through its folder's rights; that
// file keeps the mode it has (see CambiaArchivoSqlite), everything else goes through here.
#include <QFile>
#include <QString>

namespace kv {

inline constexpr QFileDevice::Permissions kPermisosPrivados = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Opens f for writing as a private file: created so, or an existing one made so before anything
// is written into it. A QSaveFile's new file is made so, and takes the name with that mode.
bool abrePrivado(QFileDevice& f, QIODevice::OpenMode modo = QIODevice::WriteOnly);
// An empty private file at ruta (an existing one emptied), for an engine or program that writes
// it next and keeps its mode (SQLite's VACUUM INTO, pg_dump's -f).
bool preparaPrivado(const QString& ruta);
// The folder with its missing levels; the levels made here are private, existing ones keep
// their mode (a folder the user chose may be shared on purpose).
bool creaCarpetaPrivada(const QString& carpeta);

} // namespace kv
