/*
 * Lays out and reads back the header of a backup, splits a gzip file into numbered volumes that
 * each start with that header, and joins such volumes into one gzip file again.
 * EncabezadoRespaldo::bytes and leeEncabezado use the same byte offsets, so they have to change
 * together. CopiaRespaldo stores the real gzip size in the header, and UneVolumenes depends on it
 * to know when the data are complete. Both get their file names from baseDeVolumenes and
 * nombreVolumen. On a fixed disk the copy goes through temporaries, a read-back, a mark and the
 * renames, in that order; on a removable disk each volume takes its name as soon as it is written.
 */
#include "maintenance/RespaldoFormato.h"

#include "controls/nConnection.h"
#include "controls/ArchivoPrivado.h"
#include "core/MsgBox.h"
#include "maintenance/Sobrantes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtEndian>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <unistd.h>

namespace kv::maintenance {

namespace {
const QString kTituloRecupera = QStringLiteral("Recuperación");

// Day zero of the dates in the header. fechaOle and deFechaOle both count from this one value,
// which is what makes them inverses of each other.
const QDateTime& diaCeroOle()
{
    static const QDateTime d(QDate(1899, 12, 30), QTime(0, 0));
    return d;
}

// Writes v in little-endian order at byte offset at. The offset need not be aligned (the date
// starts at byte 9), and b must already be long enough, since nothing is checked here.
template <typename T> void pon(QByteArray& b, int at, T v)
{
    qToLittleEndian<T>(v, b.data() + at);
}

// Counterpart of pon, with the same freedom of alignment; the caller makes sure that b reaches at
// plus the size of T.
template <typename T> T toma(const QByteArray& b, int at)
{
    return qFromLittleEndian<T>(b.constData() + at);
}
} // namespace

// Bytes of text that follow the fixed part. The sum takes the first 20 one-byte lengths and the
// first 10 two-byte ones, so the last slot of each array is stored and read but does not count
// here. The two-byte lengths are signed, so a damaged header can make the result negative.
int EncabezadoRespaldo::largoTextos() const
{
    int l = 0;
    for (int i = 0; i < 20; ++i) l += largos[i];
    for (int i = 0; i < 10; ++i) l += largos2[i];
    return l;
}

// Text i of the header: 0 to 2 are the company, the database and the free text, 3 is the record.
// They lie end to end without separators, so a start is the sum of the lengths before it: with
// lengths 10, 8 and 5, text 2 starts at 18 and the record at 23.
QString EncabezadoRespaldo::texto(int i) const
{
    int desde = 0;
    for (int k = 0; k < i; ++k) desde += k < 3 ? largos[k] : 0;
    const int largo = i < 3 ? largos[i] : largos2[0];
    // The record has its length in the other array, and its start is the sum of the three short
    // texts.
    if (i == 3) desde = largos[0] + largos[1] + largos[2];
    return deWindows1252(textos.mid(desde, qMax(0, largo)));
}

// The fixed part followed by the texts. Offsets: tag 0 to 6, type 7, date 9, 21 one-byte lengths
// 17 to 37, 11 two-byte lengths 38 to 59, completeness 60, data size 64. Bytes 62 and 63 stay
// zero.
QByteArray EncabezadoRespaldo::bytes() const
{
    QByteArray b(kTamEncabezado, '\0');
    // At most 7 bytes are copied, so a longer tag cannot run into the type; a shorter one leaves
    // zeros.
    std::memcpy(b.data(), etiqueta.constData(), size_t(qMin<qsizetype>(7, etiqueta.size())));
    pon<qint16>(b, 7, tipo);
    pon<double>(b, 9, fecha);
    for (int i = 0; i < 21; ++i) b[17 + i] = char(largos[i]);
    for (int i = 0; i < 11; ++i) pon<qint16>(b, 38 + 2 * i, largos2[i]);
    pon<qint16>(b, 60, completo);
    pon<qint32>(b, 64, tamDatos);
    return b + textos;
}

// Fills e from scratch, texts and lengths in step, in the order texto() expects. On false, error
// holds the message and e is left half filled, so it must not be written.
bool armaEncabezado(EncabezadoRespaldo& e, qint16 tipo, const QDateTime& cuando, const QString& empresa,
                    const QString& baseDatos, const QString& archivo, const QString& registro, qint64 tamDatos,
                    QString& error)
{
    const QString textos[3] = {empresa, baseDatos, archivo};
    const QString nombres[3] = {QStringLiteral("el nombre de la empresa"), QStringLiteral("el nombre de la base de datos"),
                                QStringLiteral("el texto del archivo")};
    e = EncabezadoRespaldo();
    e.tipo = tipo;
    e.fecha = fechaOle(cuando);
    for (int i = 0; i < 3; ++i) {
        // The length of each of these texts is kept in a single byte of the header, so an overlong
        // text is refused instead of cut.
        if (textos[i].size() > kMaxTexto) {
            error = QStringLiteral("No se puede respaldar: %1 tiene %2 caracteres y el respaldo admite %3.")
                        .arg(nombres[i]).arg(textos[i].size()).arg(kMaxTexto);
            return false;
        }
        const QByteArray b = aWindows1252(textos[i]);
        e.largos[i] = quint8(b.size());
        e.textos += b;
    }
    const QByteArray r = aWindows1252(registro);
    // The record's length is a signed 16-bit number: 32,767 bytes is the most it can describe.
    if (r.size() > 32767) {
        error = QStringLiteral("No se puede respaldar: la base de datos tiene demasiadas tablas para el encabezado del respaldo.");
        return false;
    }
    e.largos2[0] = qint16(r.size());
    e.textos += r;
    // The size field is a signed 32-bit number, so 2,147,483,647 bytes still fit and one more is
    // refused before the cast could wrap.
    if (tamDatos < 0 || tamDatos > std::numeric_limits<qint32>::max()) {
        error = QStringLiteral("No se puede respaldar: la información comprimida ocupa %1 bytes y el respaldo admite menos de "
                               "2 GB (2,147,483,648 bytes).")
                    .arg(tamDatos);
        return false;
    }
    e.tamDatos = qint32(tamDatos);
    return true;
}

// Reads a header from the current position of f and leaves f at the first data byte. False means
// the file is too short for the fixed part or for the texts it announces; the tag and the type are
// not judged here, UneVolumenes does that.
bool leeEncabezado(QIODevice& f, EncabezadoRespaldo& e)
{
    const QByteArray b = f.read(kTamEncabezado);
    if (b.size() < kTamEncabezado) return false;
    e = EncabezadoRespaldo();
    e.etiqueta = b.left(7);
    e.tipo = toma<qint16>(b, 7);
    e.fecha = toma<double>(b, 9);
    // The cast to quint8 matters where char is signed: a length of 200 would otherwise come out as
    // -56.
    for (int i = 0; i < 21; ++i) e.largos[i] = quint8(b[17 + i]);
    for (int i = 0; i < 11; ++i) e.largos2[i] = toma<qint16>(b, 38 + 2 * i);
    e.completo = toma<qint16>(b, 60);
    e.tamDatos = toma<qint32>(b, 64);
    const int l = e.largoTextos();
    // Negative two-byte lengths from a foreign file can bring the sum below zero, which must not
    // reach read().
    if (l < 0) return false;
    e.textos = f.read(l);
    return e.textos.size() == l;
}

// Days since day zero, with the time of day as the fraction. The date and time are taken as they
// read on the clock, leaving out the time zone dt may carry.
double fechaOle(const QDateTime& dt)
{
    const QDateTime local(dt.date(), dt.time());
    return double(diaCeroOle().msecsTo(local)) / 86400000.0;
}

QDateTime deFechaOle(double d)
{
    // The value may come from a damaged file. Not-a-number, infinities and anything beyond three
    // million days give an invalid date; within that range the milliseconds fit easily in 64 bits.
    if (!std::isfinite(d) || std::fabs(d) > 3e6) return QDateTime();
    return diaCeroOle().addMSecs(qint64(std::llround(d * 86400000.0)));
}

// Volume 1 (or any lower number) ends in .gz; later ones in .g and at least two digits: 2 gives
// .g02, 12 gives .g12 and 100 gives .g100.
QString nombreVolumen(const QString& base, int n)
{
    if (n <= 1) return base + QStringLiteral(".gz");
    return base + QStringLiteral(".g") + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Turns what the user typed into the name of volume 1. The folder part keeps its case, the file
// name goes to upper case and loses each ".GZ" in it before one ".gz" is added: "/datos/nomina.gz"
// becomes "/datos/NOMINA.gz".
QString destinoRespaldo(const QString& tecleado)
{
    const QString d = tecleado.trimmed();
    const qsizetype sep = qMax(d.lastIndexOf(QLatin1Char('/')), d.lastIndexOf(QLatin1Char('\\')));
    QString nombre = d.mid(sep + 1).toUpper();
    nombre.remove(QStringLiteral(".GZ"));
    return d.left(sep + 1) + nombre.trimmed() + QStringLiteral(".gz");
}

// Cuts the path at the first ".gz" of the file name, in any case. The search starts after the last
// separator, so a folder with ".gz" in its name is not cut; a name without it is returned whole.
QString baseDeVolumenes(const QString& ruta)
{
    const qsizetype sep = qMax(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\')));
    const qsizetype gz = ruta.indexOf(QStringLiteral(".gz"), sep + 1, Qt::CaseInsensitive);
    return gz < 0 ? ruta : ruta.left(gz);
}

namespace {
class DiscosDelSistema : public IDiscos {
public:
    bool removible(const QString& carpeta) override
    {
        const QStorageInfo si(carpeta);
        if (!si.isValid()) return true; // unread: asked disk by disk, as a removable one
        QString dispositivo = QString::fromLocal8Bit(si.device());
        // File systems without a device node, such as network shares or tmpfs, count as fixed.
        if (!dispositivo.startsWith(QLatin1String("/dev/"))) return false;
        // Links under /dev are followed to the real node, and the 5 characters of "/dev/" are
        // dropped to get the kernel's name. The loop then shortens it until /sys/block knows it:
        // nvme0n1p2, nvme0n1p, nvme0n1.
        dispositivo = QFileInfo(dispositivo).canonicalFilePath().mid(5);
        // A partition (sdb1) takes its disk's mark (sdb).
        for (QString d = dispositivo; !d.isEmpty(); d.chop(1)) {
            QFile f(QStringLiteral("/sys/block/%1/removable").arg(d));
            if (f.open(QIODevice::ReadOnly)) return f.readAll().trimmed() == "1";
        }
        return false;
    }
    qint64 libre(const QString& carpeta) override
    {
        const QStorageInfo si(carpeta);
        // -1 stands for unknown space, and CopiaRespaldo treats it apart from a full disk.
        return si.isValid() ? si.bytesAvailable() : -1;
    }
};

QString carpetaDe(const QString& ruta)
{
    const QString c = QFileInfo(ruta).absolutePath();
    return c.isEmpty() ? QDir::currentPath() : c;
}
} // namespace

// One shared instance that lives as long as the program; callers must not delete it.
IDiscos& discosDelSistema()
{
    static DiscosDelSistema d;
    return d;
}

// Writes the gzip file gz as volumes at destino, of kb kilobytes each, or without a limit when kb
// is 0. The result's completo is set only at the two successful ends; otherwise mensaje tells why
// it stopped. avance receives the volume number and its percentage, and reemplazar skips the
// question about an existing file.
ResultadoVolumenes CopiaRespaldo(const QString& gz, const QString& destino, int kb, EncabezadoRespaldo encabezado,
                                 IDiscos& discos, const std::function<void(int, int)>& avance, bool reemplazar,
                                 const std::function<bool(const QString&)>& antesDe, const QString& empresa)
{
    ResultadoVolumenes r;
    const QString titulo = QStringLiteral("Insertar disco de destino");
    // Without an antesDe each step goes ahead. When it answers false the message is set here, but
    // cleaning up is left to the caller, because after the mark the temporaries must stay.
    auto paso = [&](const char* nombre) {
        if (!antesDe || antesDe(QString::fromLatin1(nombre))) return true;
        r.mensaje = QStringLiteral("Falló el paso %1.").arg(QString::fromLatin1(nombre));
        return false;
    };
    QFile origen(gz);
    if (!origen.exists()) {
        r.mensaje = QStringLiteral("No existe el archivo '") + gz + QStringLiteral("'.");
        MsgBox(r.mensaje, vbExclamation);
        return r;
    }
    const qint64 tam = origen.size();
    if (tam > std::numeric_limits<qint32>::max()) {
        r.mensaje = QStringLiteral("No se puede respaldar: la información comprimida ocupa 2 GB o más.");
        MsgBox(r.mensaje, vbExclamation);
        return r;
    }
    // The header is a copy, so the size measured here replaces the one the caller gave. Its bytes
    // are made once and reused, so the volumes carry identical headers.
    encabezado.tamDatos = qint32(tam);
    const QByteArray cabeza = encabezado.bytes();
    const qint64 h = cabeza.size();
    qint64 capacidad = 1024LL * kb;
    // The limit covers the whole file, header included: kb 1000 gives volumes of at most 1,024,000
    // bytes, of which h are header. Below 1024 bytes of room the limit is dropped.
    if (capacidad > 1024) capacidad -= h;
    const bool ilimitado = capacidad < 1024;
    const QString carpeta = carpetaDe(destino);
    const bool removible = discos.removible(carpeta);
    // Only volume 1's name is asked about. Yes goes on, Cancel ends, and No asks again while the
    // file is still there.
    while (!reemplazar && QFileInfo::exists(destino)) {
        const int resp = MsgBox(QStringLiteral("El archivo  '") + destino + QStringLiteral("' ya existe. ¿Desea sobreescribirlo?"),
                                vbYesNoCancel | vbQuestion);
        if (resp == vbYes) break;
        if (resp == vbCancel) {
            r.mensaje = QStringLiteral("No se reemplazó el archivo ") + destino + QLatin1Char('.');
            return r;
        }
    }
    if (!origen.open(QIODevice::ReadOnly)) {
        r.mensaje = QStringLiteral("No se pudo abrir el archivo ") + gz + QLatin1Char('.');
        return r;
    }
    const QString base = baseDeVolumenes(destino);
    // Each volume is written under a temporary name beside its own; a backup of the same name
    // is replaced only once every new volume is written and read back equal.
    const QString suyo = finDeEmpresa(empresa);
    const QString fin = suyo + QLatin1String(kFinVolumenNuevo);
    QStringList temporales;
    QList<qint64> largos;
    // Undoes a run that has not reached the mark. On a removable disk r.archivos is kept, since
    // those volumes already have their final names.
    auto descarta = [&]() {
        for (const QString& t : temporales) QFile::remove(t);
        // Nothing of this run took a name on a fixed disk.
        if (!removible) r.archivos.clear();
    };
    // rename() replaces an existing file of that name in one step, whereas QFile::rename refuses
    // when the target exists.
    auto ponNombre = [](const QString& temporal, const QString& nombre) {
        return std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(nombre).constData()) == 0;
    };
    QCryptographicHash suma(QCryptographicHash::Sha1);
    qint64 copiado = 0;
    int volumen = 0;
    QByteArray trozo;
    while (copiado < tam) {
        ++volumen;
        const QString nombre = nombreVolumen(base, volumen);
        qint64 cap = ilimitado ? tam - copiado : capacidad;
        // Runs again after each disk change until the disk has room for the volume. Volume 1 is
        // never asked for: the disk in the drive is taken as it is. Without a limit a volume takes
        // the free space less the header.
        for (;;) {
            if (!removible) break;
            const qint64 libre = discos.libre(carpeta);
            if (ilimitado) cap = libre - h;
            if ((libre >= 0 && libre >= h + cap && libre > 1024 && cap > 0) || volumen == 1) break;
            const int resp = MsgBox(QStringLiteral("Inserte el disco de destino número %1 en la unidad:  y pulsa aceptar.").arg(volumen),
                                    vbOKCancel | vbExclamation, titulo);
            if (resp == vbCancel) {
                r.mensaje = QStringLiteral("No se insertó el disco %1.").arg(volumen);
                descarta();
                return r;
            }
        }
        if (cap <= 0) cap = tam - copiado; // volume 1 of a disk whose space is unread
        // Where this volume's data start; a retry returns here, and the source is set to it before
        // each attempt.
        const qint64 inicio = copiado;
        const QString temporal = nombre + fin;
        for (;;) {
            // A temporary left by an earlier attempt or a stopped run is removed, so that the
            // volume starts from nothing.
            if (QFileInfo::exists(temporal)) {
                QFile::setPermissions(temporal, QFile::permissions(temporal) | QFileDevice::WriteOwner);
                QFile::remove(temporal);
            }
            QFile vol(temporal);
            // Shared as the company file is: the other users of a company kept in a group's
            // folder restore what one of them saved there.
            bool ok = abreSegunCarpeta(vol) && vol.write(cabeza) == h && origen.seek(inicio);
            qint64 enVolumen = 0;
            int ultimo = -1;
            while (ok && enVolumen < cap && copiado < tam) {
                // The smallest of 64 KB, what is left of the data and what is left of the volume,
                // so a block never crosses into the next volume.
                trozo = origen.read(std::min({qint64(65536), tam - copiado, cap - enVolumen}));
                ok = !trozo.isEmpty() && vol.write(trozo) == trozo.size();
                enVolumen += trozo.size();
                copiado += trozo.size();
                // Percentage of this volume, not of the backup. The divisor is the volume's real
                // share: a last volume of 300 KB under a 1,000 KB limit still reaches 100.
                const int pc = int(enVolumen * 100 / qMax<qint64>(1, qMin(cap, tam - inicio)));
                if (ok && avance && pc != ultimo) avance(volumen, ultimo = pc);
            }
            // Flushed here so that a full disk shows up as a failure of this attempt.
            ok = ok && vol.flush();
            // Read before close(), which resets the error string.
            const QString falla = vol.errorString();
            const bool sinCarpeta = vol.error() == QFileDevice::OpenError && !QFileInfo(carpeta).isDir();
            vol.close();
            if (ok) break;
            // The failed attempt's bytes are counted back out before the user chooses; otherwise a
            // retry would skip them.
            copiado = inicio;
            vol.remove();
            QString texto = QStringLiteral("%1  %2.").arg(int(vol.error())).arg(falla);
            if (sinCarpeta) texto += QLatin1Char('\n') + nombre;
            if (MsgBox(texto, vbRetryCancel | vbExclamation) != vbRetry) {
                r.mensaje = falla;
                descarta();
                return r;
            }
        }
        // A removable disk leaves the drive with its volume: that one takes its name at once.
        if (removible) {
            if (!ponNombre(temporal, nombre)) {
                r.mensaje = QStringLiteral("No se pudo poner el nombre %1 al respaldo.").arg(nombre);
                QFile::remove(temporal);
                descarta();
                return r;
            }
        } else {
            temporales << temporal;
            // Expected file length, compared in the read-back.
            largos << h + (copiado - inicio);
        }
        r.archivos << nombre;
    }
    // Earlier disks may be out of the drive by now, so there is no read-back and no mark for
    // removable disks.
    if (removible) {
        r.completo = true;
        return r;
    }
    // Read back: every volume its length, the header, and the data as the gzip file holds it.
    if (!paso("revision")) {
        descarta();
        return r;
    }
    {
        // The SHA-1 of the source is compared with that of the volumes' data in order, each
        // without its header; how the data were split does not affect it.
        origen.seek(0);
        QCryptographicHash esperado(QCryptographicHash::Sha1);
        esperado.addData(&origen);
        for (int i = 0; i < temporales.size(); ++i) {
            QFile v(temporales.at(i));
            const bool bien = v.size() == largos.at(i) && v.open(QIODevice::ReadOnly) && v.read(h) == cabeza;
            if (!bien) {
                r.mensaje = QStringLiteral("El respaldo escrito en %1 no coincide con la información; no se guardó.").arg(r.archivos.at(i));
                MsgBox(r.mensaje, vbExclamation);
                descarta();
                return r;
            }
            while (!v.atEnd()) suma.addData(v.read(1 << 20));
        }
        if (suma.result() != esperado.result()) {
            r.mensaje = QStringLiteral("El respaldo escrito en %1 no coincide con la información; no se guardó.").arg(destino);
            MsgBox(r.mensaje, vbExclamation);
            descarta();
            return r;
        }
    }
    // The mark says every volume is whole: a run stopped among the renames is finished later.
    const QString marca = base + suyo + QLatin1String(kFinRespaldoListo);
    if (!paso("marca")) {
        descarta();
        return r;
    }
    {
        QFile m(marca);
        QByteArray lista;
        // The mark lists the final file names, one per line and without folder, in volume order.
        for (const QString& a : r.archivos) lista += QFileInfo(a).fileName().toUtf8() + '\n';
        if (!abreSegunCarpeta(m) || m.write(lista) != lista.size() || !m.flush()) {
            r.mensaje = QStringLiteral("No se pudo escribir en la carpeta ") + carpeta + QLatin1Char('.');
            m.close();
            QFile::remove(marca);
            descarta();
            return r;
        }
    }
    // From here the new backup is whole: a stop leaves the mark, and the next run finishes.
    if (!paso("nombre")) {
        r.archivos.clear();
        return r;
    }
    // If a rename fails, the temporaries left and the mark stay on disk on purpose: some volumes
    // may already have their new names, and discarding the rest would leave a broken set.
    for (int i = 0; i < temporales.size(); ++i)
        if (!ponNombre(temporales.at(i), r.archivos.at(i))) {
            r.mensaje = QStringLiteral("No se pudo poner el nombre %1 al respaldo.").arg(r.archivos.at(i));
            r.archivos.clear();
            return r;
        }
    // Removed only after the last rename; earlier, a stop would leave temporaries with nothing to
    // say they are whole.
    QFile::remove(marca);
    // Volumes of an older backup of the same name beyond the new last one belong to nothing now.
    for (int n = r.archivos.size() + 1; QFileInfo::exists(nombreVolumen(base, n)); ++n) QFile::remove(nombreVolumen(base, n));
    r.completo = true;
    return r;
}

// Empty when a backup of this type can go into a database of this provider, otherwise the message
// for the user.
QString rechazoDeTipo(qint16 tipo, int proveedor)
{
    if (tipo == kTipoSqlite) return proveedor == nProviderSqlite ? QString() : QStringLiteral("Este respaldo pertenece a una base de datos SQLite.");
    if (tipo == kTipoPostgres)
        return proveedor == nProviderPostgres ? QString() : QStringLiteral("Este respaldo pertenece a una base de datos PostgreSQL.");
    return QStringLiteral("Este respaldo NO pertenece a Kronvale.");
}

// The message for a file this user may not read. It is empty when the file is readable or fails
// for another reason, such as not existing, so that callers can fall back to their general text.
QString sinPermisoDeLeer(const QString& ruta)
{
    if (::access(QFile::encodeName(ruta).constData(), R_OK) == 0 || errno != EACCES) return {};
    return QStringLiteral("No se puede leer el archivo %1: este usuario del sistema no tiene permiso para leerlo (permiso denegado).")
        .arg(QDir::toNativeSeparators(ruta));
}

// Joins the volumes of respaldo into the gzip file unido and leaves the header in enc. With motivo
// given, refusals go there instead of a message box, though the questions about the origin and
// missing disks are still asked. False leaves motivo untouched when the user declines one of
// those.
bool UneVolumenes(const QString& respaldo, const QString& unido, EncabezadoRespaldo& enc, int proveedor,
                  const std::function<void(int)>& avance, QString* motivo)
{
    auto rechaza = [&](const QString& texto) {
        if (motivo) *motivo = texto;
        else MsgBox(texto, vbExclamation, kTituloRecupera);
        return false;
    };
    // The target is deleted further down, so it must not be the backup itself.
    if (QFileInfo(respaldo).absoluteFilePath() == QFileInfo(unido).absoluteFilePath())
        return rechaza(QStringLiteral("El ARCHIVO TEMPORAL ES EL MISMO QUE EL ORIGEN."));
    const QString base = baseDeVolumenes(respaldo);
    if (!QFileInfo::exists(respaldo)) return rechaza(QStringLiteral("No se encontró archivo ") + respaldo + QLatin1Char('.'));
    QFile::remove(unido);
    {
        QFile f(respaldo);
        if (!f.open(QIODevice::ReadOnly)) {
            if (const QString no = sinPermisoDeLeer(respaldo); !no.isEmpty()) return rechaza(no);
        }
        if (!f.isOpen() || !leeEncabezado(f, enc)) return rechaza(QStringLiteral("No es un archivo de respaldos válido."));
    }
    // Asked before the type is checked, with No as the default button.
    if (enc.etiqueta == "Paylorn"
        && MsgBox(QStringLiteral("Al parecer este respaldo es de Paylorn.\n¿Está seguro de que este respaldo pertenece Kronvale?"),
                  vbYesNo | vbExclamation | vbDefaultButton2, kTituloRecupera)
               != vbYes)
        return false;
    if (const QString no = rechazoDeTipo(enc.tipo, proveedor); !no.isEmpty()) return rechaza(no);
    if (enc.etiqueta != "Paylorn" && enc.etiqueta != "KRONVAL") return rechaza(QStringLiteral("No es un archivo de respaldos válido."));
    // Size of the header to skip in each volume; it is taken from the file opened above and holds
    // for the others because they carry the same header.
    const qint64 h = enc.tamCabeza();
    const qint64 tam = enc.tamDatos;
    QFile destino(unido);
    if (!abrePrivado(destino)) return rechaza(QStringLiteral("No se pudo crear el archivo ") + unido + QLatin1Char('.'));
    qint64 unidos = 0;
    int ultimo = -1;
    // Closes the target and deletes it on failure, so no partial file remains. The text passed to
    // rechaza is evaluated first, while the target is still open and has its error.
    auto deja = [&](bool resultado) {
        destino.close();
        if (!resultado) destino.remove();
        return resultado;
    };
    // Sizes of the first volume and of the one just read. With 1,024,000 and then 300,000 bytes
    // and no third file, the second was the last, so the loop ends instead of asking for a disk
    // that does not exist. A lone first volume gives nothing to compare, so the second is asked
    // for.
    qint64 primero = 0, anterior = 0;
    for (int i = 1; unidos < tam; ++i) {
        const QString nombre = nombreVolumen(base, i);
        // A volume shorter than the first was the last one written: the size check below tells.
        if (i > 2 && anterior < primero && !QFileInfo::exists(nombre)) break;
        while (!QFileInfo::exists(nombre))
            if (MsgBox(QStringLiteral("Inserte el disco número %1").arg(i), vbOKCancel | vbExclamation, kTituloRecupera) != vbOK)
                return deja(false);
        QFile vol(nombre);
        if (!vol.open(QIODevice::ReadOnly) || !vol.seek(h)) {
            const QString no = sinPermisoDeLeer(nombre);
            return deja(rechaza(!no.isEmpty() ? no : QStringLiteral("No se pudo leer el archivo ") + nombre + QLatin1Char('.')));
        }
        while (unidos < tam) {
            // Never reads past the announced size, so extra bytes at the end of a volume are
            // ignored.
            const QByteArray b = vol.read(qMin<qint64>(65536, tam - unidos));
            if (b.isEmpty()) break;
            if (destino.write(b) != b.size()) return deja(rechaza(destino.errorString()));
            unidos += b.size();
            const int pc = int(unidos * 100 / qMax<qint64>(1, tam));
            if (avance && pc != ultimo) avance(ultimo = pc);
        }
        anterior = vol.size();
        if (i == 1) primero = anterior;
        if (anterior <= h) break; // an empty volume adds nothing: the size check below tells
    }
    destino.close();
    // Measured on disk after closing, so data that did not get written count as missing too.
    const qint64 largo = QFileInfo(unido).size();
    if (largo != tam) {
        QFile::remove(unido);
        return rechaza(QStringLiteral("No coincide el tamaño del archivo %1 vs %2.").arg(largo).arg(tam));
    }
    return true;
}

} // namespace kv::maintenance
