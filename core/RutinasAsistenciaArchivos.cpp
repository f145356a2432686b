// Text files opened by number, the way the import and export routines keep them.
#include "core/RutinasAsistencia.h"

#include "controls/ArchivoPrivado.h"
#include "core/Globales.h"
#include "core/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>

namespace RutinasAsistencia {

namespace {
// Owns every file opened by number, from the FOpen that stores it to the FClose that erases it.
std::map<int, std::unique_ptr<QFile>>& files()
{
    static std::map<int, std::unique_ptr<QFile>> open;
    return open;
}

// The lowest number not in use: with 1 and 3 open it gives 2. Closed numbers are given out again,
// so a kept copy of one may later mean another file.
int freeNumber()
{
    int n = 1;
    while (files().count(n)) ++n;
    return n;
}

// The tests go from the path to the file and the first that applies gives the text. A missing file
// is a reason only for mode 0, since the other modes write.
QString reason(const QFile& f, const QString& path, int mode)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || info.fileName().isEmpty()) return QStringLiteral("Nombre o número de archivo incorrecto.");
    if (!QFileInfo(info.absolutePath()).isDir()) return QStringLiteral("No se ha encontrado la ruta de acceso.");
    if (mode == 0 && !info.exists()) return QStringLiteral("No se ha encontrado el archivo ") + path + QStringLiteral(".");
    if (f.error() == QFileDevice::ResourceError) return QStringLiteral("El disco está lleno.");
    return QStringLiteral("Error de acceso a ruta o archivo.");
}
} // namespace

// fileNo is read before it is set: a caller starts it at 0 or at a number it owns, or another
// routine's file is closed.
bool FOpen(const QString& path, int& fileNo, int mode, const QString& caller, bool compartido)
{
    if (fileNo > 0) FClose(fileNo);
    const QString folder = QFileInfo(path).absolutePath();
    if (!path.trimmed().isEmpty() && !QFileInfo(folder).isDir()) {
        // At a clock-reading station nobody answers: the folder is made, and the log says so.
        if (Globales::SinVentana()) {
            const bool hecha = kv::creaCarpetaPrivada(folder);
            Globales::AlRegistroSinVentana(caller + QStringLiteral(": La carpeta ") + folder
                                           + (hecha ? QStringLiteral(" no existía; se creó.") : QStringLiteral(" no existe y no se pudo crear.")));
        } else if (kv::MsgBox(QStringLiteral("La carpeta ") + folder + QStringLiteral(" no existe. ¿Desea crearla?"),
                              kv::vbYesNo | kv::vbQuestion, caller)
                   == kv::vbYes) {
            // The result is not needed here: if the folder is still missing, or the user said no,
            // the open below fails and its reason names the path.
            kv::creaCarpetaPrivada(folder);
        }
    }
    QIODevice::OpenMode om;
    switch (mode) {
    case 0: om = QIODevice::ReadOnly | QIODevice::Text; break;
    case 1: om = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text; break;
    case 2: om = QIODevice::Append | QIODevice::Text; break;
    case 3: om = QIODevice::ReadWrite; break;
    default: om = QIODevice::WriteOnly; break;
    }
    for (;;) {
        // A new object for each try, so reason() reads the error of this attempt and not of an
        // earlier one.
        auto f = std::make_unique<QFile>(path);
        // What the program writes through here is company data.
        const bool abierto = !path.trimmed().isEmpty()
                             && (mode == 0 ? f->open(om) : compartido ? kv::abreSegunCarpeta(*f, om) : kv::abrePrivado(*f, om));
        if (abierto) {
            fileNo = freeNumber();
            // The table takes ownership; the caller holds just the number.
            files()[fileNo] = std::move(f);
            return true;
        }
        // Nobody retries at a clock-reading station: the reason goes to its log and the file is given up.
        if (Globales::AlRegistroSinVentana(caller + QStringLiteral(": ") + reason(*f, path, mode))
            || kv::MsgBox(reason(*f, path, mode), kv::vbRetryCancel | kv::vbExclamation, caller) != kv::vbRetry) {
            fileNo = 0;
            return false;
        }
    }
}

// The pointer belongs to the table and ends with FClose, or with an FOpen that is given the same
// number.
QFile* FFile(int fileNo)
{
    const auto it = files().find(fileNo);
    return it == files().end() ? nullptr : it->second.get();
}

void FClose(int& fileNo)
{
    // Erasing destroys the QFile, which flushes and closes it. A number that is not in the table
    // changes nothing, so closing twice does no harm.
    files().erase(fileNo);
    fileNo = 0;
}

} // namespace RutinasAsistencia
