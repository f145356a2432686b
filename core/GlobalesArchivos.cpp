// The common module's file-name helpers.
#include "core/GlobalesArchivos.h"

#include "controls/nFileDialog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Globales {

namespace {
// Built on first use, so a hook can be set at any moment of start-up. While it is empty, OpenFile
// shows the real dialog.
std::function<bool(QString&, const QString&)>& archivoHook()
{
    static std::function<bool(QString&, const QString&)> h;
    return h;
}
std::function<bool(const QString&)>& abreHook()
{
    static std::function<bool(const QString&)> h;
    return h;
}
} // namespace

QString fFileName(const QString& text)
{
    static const QString extra = QStringLiteral("ñÑáéíóú");
    QString r;
    r.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // "Año: 05/Á" ends as "Año 05": the colon, the slash and the unlisted Á turn into blanks,
        // which are then merged and trimmed.
        const bool ok = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || extra.contains(c);
        r += ok ? c : QLatin1Char(' ');
    }
    while (r.contains(QStringLiteral("  "))) r.replace(QStringLiteral("  "), QStringLiteral(" "));
    // Trimming comes after the cut because the cut may leave a blank at the end. A text with no
    // accepted character gives an empty name.
    return r.left(200).trimmed();
}

void setOpenFileHook(std::function<bool(QString&, const QString&)> hook)
{
    archivoHook() = std::move(hook);
}

bool AbreConSistema(const QString& path)
{
    if (abreHook()) return abreHook()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setAbreConSistemaHook(std::function<bool(const QString&)> hook)
{
    abreHook() = std::move(hook);
}

bool OpenFile(QString& path, const QString& filter, QWidget* owner, const QString& title)
{
    if (archivoHook()) return archivoHook()(path, filter);
    // "Name (*.x)|*.x|..." pairs become Qt's "Name (*.x);;..." entries.
    const QStringList partes = filter.split(QLatin1Char('|'));
    QStringList filtros;
    // Steps over the bare patterns. "Text (*.x)|*.x|" splits into three pieces, the last one
    // empty, and i + 1 < size stops before it.
    for (int i = 0; i + 1 < partes.size(); i += 2)
        if (!partes[i].isEmpty()) filtros << partes[i];
    const QString elegido = nFileDialog::getSaveFileName(owner, title.isEmpty() ? QStringLiteral("Grabar a:") : title, path, filtros.join(QStringLiteral(";;")));
    // On cancel the caller's path keeps the proposed value.
    if (elegido.isEmpty()) return false;
    path = elegido;
    return true;
}

} // namespace Globales
