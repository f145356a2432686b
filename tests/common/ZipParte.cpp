#include "ZipParte.h"

#include <QFile>
#include <unzip.h>

namespace kvtest {

QByteArray parteZip(const QString& file, const char* part)
{
    QByteArray data;
    unzFile z = unzOpen64(QFile::encodeName(file).constData());
    if (!z) return data;
    if (unzLocateFile(z, part, 2) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
        char buf[4096];
        int n = 0;
        while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0) data.append(buf, n);
        unzCloseCurrentFile(z);
    }
    unzClose(z);
    return data;
}

} // namespace kvtest
