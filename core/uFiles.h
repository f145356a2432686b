#pragma once
// Path and file helpers. Both "/" and "\" separate folders in the paths they take.
#include <QString>

namespace uFiles {

QString GetPath(const QString& path);      // folder part with its trailing separator; "" when none
QString GetFile(const QString& path);      // the part after the last separator
QString GetFileNom(const QString& path);   // the path without its extension
QString GetExtension(const QString& path); // the text after the last "." of the file name
QString GetTempDir();                      // temporary folder with a trailing separator
bool MakePath(const QString& folder);      // creates every missing folder
void RemoveFile(const QString& path);      // deletes the file when it exists, errors ignored
bool delete_file(const QString& path);
// Deletes the file when it exists; a failure offers Retry / Cancel. True when the file is gone.
bool RemoveFileRetry(const QString& path);

} // namespace uFiles
