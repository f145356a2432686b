#include "payroll/sync/ImportaArchivo.h"

#include "core/Globales.h"
#include "core/Gzip.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/tBitacora.h"
#include "core/tUsuarios.h"
#include "payroll/sync/ConversionNomina.h"

#include <QFile>
#include <QStringDecoder>

#include <cstring>
#include <functional>

namespace kv::payroll {

namespace {

const QString kArchivoModulo = QStringLiteral("UT_IMPNOMI");
// No row of a real export comes near this: a longer line is a damaged or forged file.
constexpr qsizetype kLineaMaxima = qsizetype(1) << 20;

// Cuts the inflated bytes into lines ("\n", a "\r" before it dropped) and hands each on. False
// stops the reading: the handler said so, or a line grew past kLineaMaxima (larga).
class CortaLineasArchivo {
public:
    explicit CortaLineasArchivo(std::function<bool(const QByteArray&)> linea) : m_linea(std::move(linea)) {}
    bool agrega(const char* d, qsizetype n)
    {
        const char* const fin = d + n;
        while (d < fin) {
            const char* nl = static_cast<const char*>(std::memchr(d, '\n', size_t(fin - d)));
            const char* hasta = nl ? nl : fin;
            if (m_resto.size() + (hasta - d) > kLineaMaxima) {
                larga = true;
                return false;
            }
            m_resto.append(d, hasta - d);
            if (!nl) break;
            d = nl + 1;
            if (!entrega()) return false;
        }
        return true;
    }
    // The last line, when the data does not end with a line end.
    bool termina() { return m_resto.isEmpty() || entrega(); }
    bool larga = false;

private:
    bool entrega()
    {
        if (m_resto.endsWith('\r')) m_resto.chop(1);
        const bool sigue = m_linea(m_resto);
        m_resto.clear();
        return sigue;
    }
    std::function<bool(const QByteArray&)> m_linea;
    QByteArray m_resto;
};

} // namespace

bool leeEncabezadoSeccion(const QString& linea, QString& nombre, long& filas)
{
    if (!linea.startsWith(QLatin1Char('['))) return false;
    const int fin = linea.indexOf(QLatin1Char(']'), 1);
    if (fin < 0) {
        nombre = linea;
        filas = 0;
        return true;
    }
    nombre = linea.left(fin + 1);
    // The count follows the name directly: leading blanks allowed, reading stops at the first
    // character that is not part of a number.
    const QString resto = linea.mid(fin + 1).trimmed();
    int i = 0;
    while (i < resto.size() && (resto.at(i).isDigit() || (i == 0 && (resto.at(i) == QLatin1Char('-') || resto.at(i) == QLatin1Char('+')))))
        ++i;
    filas = long(conv::numero(resto.left(i)));
    return true;
}

ImportaArchivo::Fin ImportaArchivo::IMPORTAR(const QString& ruta)
{
    m_secciones.clear();
    RutinasAsistencia::RegisterPut(QStringLiteral("IMP_NOMI"), ruta, 0);
    if (ruta.trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("Debe de especificar la ruta del archivo."), kv::vbExclamation);
        return Fin::SinRuta;
    }
    QFile archivo(ruta.trimmed());
    if (!archivo.open(QIODevice::ReadOnly)) {
        Globales::raiseErr(Globales::ErrClass::File, 53, QStringLiteral("No se encontró el archivo: %1").arg(ruta), kArchivoModulo);
        ManejaError(kArchivoModulo, QStringLiteral("IMPORTAR"));
        return Fin::NoAbre;
    }
    archivo.close();

    // The file is read as a stream, twice: first whole to check it (a complete gzip stream,
    // within the size, lines of a sane length, its text encoding), then section by section.
    qint64 total = 0;
    long lineas = 0;
    bool excede = false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    CortaLineasArchivo revision([&lineas](const QByteArray&) {
        ++lineas;
        return true;
    });
    const QString error = kv::gzip::inflateFile(archivo.fileName(), [&](const char* d, qsizetype n) {
        total += n;
        if (total > maximo) {
            excede = true;
            return false;
        }
        if (!utf8.hasError()) (void)QString(utf8.decode(QByteArrayView(d, n)));
        return revision.agrega(d, n);
    });
    // A file that is not a complete gzip stream is as corrupt as a bad section header.
    const bool revisada = !excede && error.isEmpty() && !revision.larga && revision.termina();
    if (revisada && lineas <= 1) return Fin::SoloEncabezado;

    // UTF-8 when the whole file decodes as such, else the payroll product's Windows code page.
    const bool esUtf8 = !utf8.hasError();
    QStringDecoder ansi("Windows-1252");
    const auto texto = [&](const QByteArray& b) {
        if (esUtf8) return QString::fromUtf8(b);
        return ansi.isValid() ? QString(ansi.decode(b)) : QString::fromLatin1(b);
    };

    Fin fin = revisada ? Fin::Finalizada : Fin::Corrupta;
    bool enSeccion = false, ok = true;
    int numero = 0;
    long filas = 0, fila = 0, leidas = 0;
    const auto cierraSeccion = [&] {
        enSeccion = false;
        if (resumen) resumen(m_secciones);
        if (m_escritor.termina(true)) return true;
        fin = Fin::Cancelada;
        return false;
    };
    const auto abreSeccion = [&](const QString& linea) {
        if (avance) avance(0, 0);
        QString nombre;
        if (!leeEncabezadoSeccion(linea, nombre, filas)) {
            fin = Fin::Corrupta;
            return false;
        }
        ok = true;
        numero = m_escritor.Tabla(nombre, true, &ok);
        m_escritor.reiniciaContadores();
        m_secciones << Seccion{nombre, 0, 0, 0};
        if (resumen) resumen(m_secciones);
        fila = 0;
        enSeccion = true;
        return filas > 0 || cierraSeccion();
    };
    const auto agregaFila = [&](const QString& linea) {
        m_escritor.InsertaDatos(linea.split(QLatin1Char('|')));
        m_secciones.last().actualizados = m_escritor.contadores.actualizados;
        m_secciones.last().insertados = m_escritor.contadores.insertados;
        m_secciones.last().errores = m_escritor.contadores.errores;
        ++fila;
        if (avance) avance(int(fila), int(filas));
        if (cancelar || !ok) {
            fin = Fin::Cancelada;
            enSeccion = false;
            if (resumen) resumen(m_secciones);
            m_escritor.termina(false);
            return false;
        }
        // The settings section has one row.
        return (fila < filas && numero != 14) || cierraSeccion();
    };
    CortaLineasArchivo lector([&](const QByteArray& b) {
        if (++leidas == 1) return true; // the header line
        const QString linea = texto(b);
        return enSeccion ? agregaFila(linea) : abreSeccion(linea);
    });
    if (fin == Fin::Finalizada) {
        const QString error2 = kv::gzip::inflateFile(archivo.fileName(), [&](const char* d, qsizetype n) { return lector.agrega(d, n); });
        // The file changed since it was checked.
        if (fin == Fin::Finalizada && (!error2.isEmpty() || lector.larga)) fin = Fin::Corrupta;
        if (fin == Fin::Finalizada) lector.termina();
        if (enSeccion && fin == Fin::Finalizada) cierraSeccion();
    }
    if (m_escritor.enCurso()) m_escritor.termina(false);

    switch (fin) {
    case Fin::Cancelada:
        kv::MsgBox(QStringLiteral("Importación cancelada."), kv::vbExclamation);
        tBitacora().Grabar(Usuario().USER_ID, 17, 2, 1, 0, 0, 0);
        break;
    case Fin::Corrupta:
        // The run failed: it says so instead of ending as a finished import.
        kv::MsgBox(excede ? QStringLiteral("El archivo de importación descomprimido excede %1 MB; ninguna exportación de nómina "
                                           "llega a ese tamaño.")
                                .arg(maximo >> 20)
                          : QStringLiteral("El archivo de importación está corrupto."),
                   kv::vbCritical);
        tBitacora().Grabar(Usuario().USER_ID, 17, 2, 2, 0, 0, 0);
        break;
    default:
        kv::MsgBox(QStringLiteral("Importación finalizada."), kv::vbInformation);
        tBitacora().Grabar(Usuario().USER_ID, 17, 2, 0, 0, 0, 0);
        break;
    }
    cancelar = false;
    return fin;
}

} // namespace kv::payroll
