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

namespace kv::payroll {

namespace {

const QString kArchivoModulo = QStringLiteral("UT_IMPNOMI");

// The file's lines: UTF-8 when it decodes as such, else the payroll product's Windows code page.
QStringList archivoLineas(const QByteArray& datos)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(datos);
    if (utf8.hasError()) {
        QStringDecoder ansi("Windows-1252");
        texto = ansi.isValid() ? ansi(datos) : QString::fromLatin1(datos);
    }
    QStringList lineas = texto.split(QLatin1Char('\n'));
    for (QString& l : lineas)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    return lineas;
}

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
    QString error;
    const QByteArray datos = kv::gzip::decompress(archivo.readAll(), kMaximo, &error);
    archivo.close();
    if (!error.isEmpty()) {
        // A file that is not a complete gzip stream is as corrupt as a bad section header.
        kv::MsgBox(QStringLiteral("El archivo de importación está corrupto."), kv::vbCritical);
        tBitacora().Grabar(Usuario().USER_ID, 17, 2, 2, 0, 0, 0);
        return Fin::Corrupta;
    }
    const QStringList lineas = archivoLineas(datos);
    if (lineas.size() <= 1) return Fin::SoloEncabezado;

    Fin fin = Fin::Finalizada;
    int i = 1; // line 0 is the header
    while (i < lineas.size()) {
        if (avance) avance(0, 0);
        QString nombre;
        long filas = 0;
        if (!leeEncabezadoSeccion(lineas.at(i), nombre, filas)) {
            fin = Fin::Corrupta;
            break;
        }
        ++i;
        bool ok = true;
        const int numero = m_escritor.Tabla(nombre, true, &ok);
        m_escritor.reiniciaContadores();
        m_secciones << Seccion{nombre, 0, 0, 0};
        if (resumen) resumen(m_secciones);
        for (long f = 1; f <= filas && i < lineas.size(); ++f) {
            m_escritor.InsertaDatos(lineas.at(i++).split(QLatin1Char('|')));
            m_secciones.last().actualizados = m_escritor.contadores.actualizados;
            m_secciones.last().insertados = m_escritor.contadores.insertados;
            m_secciones.last().errores = m_escritor.contadores.errores;
            if (avance) avance(int(f), int(filas));
            if (cancelar || !ok) {
                fin = Fin::Cancelada;
                break;
            }
            if (numero == 14) break; // the settings section has one row
        }
        if (resumen) resumen(m_secciones);
        if (fin == Fin::Cancelada) {
            m_escritor.termina(false);
            break;
        }
        if (!m_escritor.termina(true)) {
            fin = Fin::Cancelada;
            break;
        }
    }
    if (m_escritor.enCurso()) m_escritor.termina(false);

    switch (fin) {
    case Fin::Cancelada:
        kv::MsgBox(QStringLiteral("Importación cancelada."), kv::vbExclamation);
        tBitacora().Grabar(Usuario().USER_ID, 17, 2, 1, 0, 0, 0);
        break;
    case Fin::Corrupta:
        // The run failed: it says so instead of ending as a finished import.
        kv::MsgBox(QStringLiteral("El archivo de importación está corrupto."), kv::vbCritical);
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
