#include "attendance/FotoEmpleado.h"

#include "core/RutinasAsistencia.h"
#include "core/tCacheCCostos.h"
#include "core/tEthernet.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace kv::attendance {

void presentaFoto(QLabel* foto, long empleado, const QString& carpeta)
{
    if (!foto || tEthernet::NoClave()) return;
    // an empty box says why it is empty; a photo replaces the words
    foto->clear();
    foto->setAlignment(Qt::AlignCenter);
    foto->setText(QStringLiteral("Sin foto"));
    if (carpeta.isEmpty() || empleado <= 0) return;
    const QString ruta = RutinasAsistencia::RutaFoto(empleado, carpeta);
    // A missing or unreadable file leaves the box empty, without a message.
    if (ruta.isEmpty() || !QFileInfo::exists(ruta)) return;
    const QImage img(ruta);
    if (!img.isNull()) foto->setPixmap(QPixmap::fromImage(img));
}

QString nombreCentro(long centro, long departamento)
{
    tCacheCCostos& cat = CacheCCostos();
    if (cat.count() == 0) cat.Leer();
    return cat.Buscar(centro, departamento) ? cat.m_ICDNOM.trimmed() : QString();
}

} // namespace kv::attendance
