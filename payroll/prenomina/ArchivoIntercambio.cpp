/*
 * Writes pre-payroll results to an exchange file of concept lines, a text file of daily clock
 * times, or both. ArchivosPrenomina sets the order of calls: abrir creates the files, empleado
 * appends the lines of one employee and fin completes them, while the free functions only build
 * text. The exchange file begins with a blank line of 80 characters that is overwritten with the
 * record count at the end, and the file is then compressed under its own name. Failures to create
 * or write go through falla, which shows the first message only and discards the files still held.
 */
#include "payroll/prenomina/ArchivoIntercambio.h"

#include "controls/nConnection.h"
#include "controls/ArchivoPrivado.h"
#include "core/DataFolder.h"
#include "core/Gzip.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "engine/cHorario.h"
#include "payroll/prenomina/NombreArchivoPrenomina.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kv::payroll {

namespace archivoprenomina {
const QString kModulo = QStringLiteral("REP_PRENOMINA");
const QByteArray kFinLinea("\r\n");
const QString kErrorAbrir = QStringLiteral("Error al tratar de abrir el archivo.");

// Why a file cannot be created there, in the user's words where the cause is plain.
QString motivoArchivo(const QString& ruta, const QFile& f)
{
    // Plain causes are tested first; when none of them fits, Qt's own error text is returned.
    if (ruta.trimmed().isEmpty()) return QStringLiteral("No se indicó el nombre del archivo.");
    const QFileInfo i(ruta);
    if (!i.absoluteDir().exists()) return QStringLiteral("La carpeta ") + i.absolutePath() + QStringLiteral(" no existe.");
    if (i.isDir()) return QStringLiteral("El nombre indicado es una carpeta.");
    if (f.error() == QFileDevice::PermissionsError) return QStringLiteral("No tiene permiso para escribir en ") + ruta + QLatin1Char('.');
    return f.errorString();
}
} // namespace archivoprenomina


QString numeroIntercambio(double valor)
{
    // Zero has no finite logarithm, and infinities and NaN have no digits to print, so all of them
    // leave as 0 before log10 is taken.
    if (!std::isfinite(valor) || valor == 0) return QStringLiteral("0");
    // Fifteen significant digits, the precision the payroll product reads, never an exponent.
    const int enteros = int(std::floor(std::log10(std::abs(valor)))) + 1;
    // The digits before the point are taken out of the fifteen: 1234.5 has enteros 4 and is
    // printed with 11 decimals, then trimmed back to 1234.5. For 0.05 enteros is -1, which gives
    // 16 decimals.
    QString t = QString::number(valor, 'f', std::clamp(15 - enteros, 0, 30));
    // Zeros are cut only after a point: 100000000000000 already has fifteen digits, is printed
    // without decimals and must keep its zeros.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    // A negative value too small for 30 decimals is trimmed down to "-0", so the sign is dropped
    // here.
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

FormatoIntercambio FormatoIntercambio::leer(const OpcionesPrenomina& o)
{
    FormatoIntercambio f;
    f.enviarHoras = o.enviarHorasTrabajadas;
    f.nominaIndustrial = Insta::NominaIndustrial;
    f.edicion = Insta::swEmpresa;
    f.conceptoFaltas = int(RutinasAsistencia::dval(ConfigEmpresa().VALOR(QStringLiteral("ICFALTAS"))));
    if (f.nominaIndustrial) {
        // The lambda holds the shared pointer by value, so the cHorario lives as long as a copy of
        // the format that uses it.
        auto horario = std::make_shared<cHorario>();
        horario->Inicializa();
        f.tipoTurno = [horario](int turno) { return horario->TipoTurno(turno); };
    }
    return f;
}

QString lineaIntercambio(const FormatoIntercambio& f, const EmpleadoCorrida& e, const ConceptoPrenomina& c)
{
    // An empty line tells empleado to skip the concept without counting it.
    if (c.Concepto <= 0) return QString();
    double unidades = c.Unidades;
    // Applies in this edition alone, and just to the concept configured as ICFALTAS: 7 units leave
    // as about 6.
    if (f.edicion == Insta::kEdicion99 && f.conceptoFaltas > 0 && c.Concepto == f.conceptoFaltas) unidades /= 1.166666666;
    // With Ccto at 0 both Ccto and Depto are taken from the employee, so the concept's own Depto
    // is not used in that case.
    const bool sinCentro = c.Ccto == 0;
    const QChar p = QLatin1Char('|');
    QString l = QString::number(e.ntrab) + p + QString::number(c.Concepto) + p + numeroIntercambio(unidades) + p;
    // Without a usable date the field stays empty but its bar is still written, so the later
    // fields keep their positions.
    if (c.Fecha.isValid() && !Sql::isZeroDate(c.Fecha)) l += c.Fecha.toString(QStringLiteral("ddMMyyyy"));
    l += p + numeroIntercambio(c.Importe) + p + QString::number(sinCentro ? e.ccto : c.Ccto) + p +
         QString::number(sinCentro ? e.depto : c.Depto) + p + QString::number(c.Puesto) + p +
         (f.enviarHoras ? numeroIntercambio(c.UnidadesSec) : QStringLiteral("0")) + p + c.Serie + p;
    if (f.nominaIndustrial) l += QString::number(f.tipoTurno ? f.tipoTurno(c.Turno) : 0);
    return l;
}

QString encabezadoIntercambio(long registros)
{
    // Padded or cut to exactly 80 characters, the length of the blank line that abrir wrote: 125
    // becomes "125" and 77 spaces. Another length would damage the record that follows or leave
    // remains of the blank line.
    return QString::number(registros).leftJustified(80, QLatin1Char(' '), true);
}

QString nombreMovimientos(const QString& archivo)
{
    if (archivo.trimmed().isEmpty()) return QString();
    // The last four characters are taken as the extension: semana.PRE becomes semana.txt. The
    // lower limit of 0 matters because left() with a negative length returns the whole text.
    return archivo.left(qMax<qsizetype>(0, archivo.size() - 4)) + QStringLiteral(".txt");
}

QChar separadorMovimientos(const OpcionesPrenomina& o)
{
    // The SAP layout uses tabs whatever usarTabs says.
    return o.usarTabs || o.archivoSAP ? QLatin1Char('\t') : QLatin1Char('|');
}

QStringList lineasMovimientos(const DiaPrenomina& d, long ntrab, bool sap, QChar sep)
{
    const QString inicio = d.Fecha.toString(QStringLiteral("yyyyMMdd")) + sep + QString::number(ntrab).rightJustified(8, QLatin1Char('0')) + sep;
    // Adds the seconds to a time. A missing one becomes eight blanks in the plain layout, the
    // width of 08:30:00, and an empty field in the SAP layout.
    const auto hora = [](const QString& t, const QString& vacia) { return t.isEmpty() ? vacia : t + QStringLiteral(":00"); };
    if (!sap) {
        const QString b(8, QLatin1Char(' '));
        return {inicio + hora(d.Entrada1Texto, b) + sep + hora(d.Salida1Texto, b) + sep + hora(d.Entrada2Texto, b) + sep +
                hora(d.Salida2Texto, b) + sep + QString::number(d.Turno).rightJustified(3, QLatin1Char('0')) + sep};
    }
    // The first SAP line joins the first entry with the last exit, and the second holds the break
    // between them. A day of 08:00 to 13:00 and 14:00 to 17:00 gives 08:00:00 with 17:00:00, then
    // 13:00:00 with 14:00:00.
    QStringList l {inicio + hora(d.Entrada1Texto, QString()) + sep + hora(d.Salida2Texto, QString()) + sep};
    if (!d.Salida1Texto.isEmpty() || !d.Entrada2Texto.isEmpty())
        l << inicio + hora(d.Salida1Texto, QString()) + sep + hora(d.Entrada2Texto, QString()) + sep;
    return l;
}

ArchivosPrenomina::ArchivosPrenomina(const OpcionesPrenomina& o, int periodo)
    : m_o(o), m_periodo(periodo), m_sep(separadorMovimientos(o))
{
}

ArchivosPrenomina::~ArchivosPrenomina()
{
    // A run that never reached its end leaves no half-written file.
    if ((m_arch && m_arch->isOpen()) || (m_movs && m_movs->isOpen())) descarta();
}

bool ArchivosPrenomina::abrir()
{
    using namespace archivoprenomina;
    m_error.clear();
    m_exito = false;
    m_registros = 0;
    const auto crea = [&](std::unique_ptr<QFile>& f, const QString& nombre) {
        // A name without its folder goes where the program keeps the files it writes, as the
        // window's chooser offers, never into whatever folder the program was started from; a
        // folder named before it ("sub/semana.PRE") is made there.
        const bool relativa = !nombre.trimmed().isEmpty() && QFileInfo(nombre).isRelative();
        const QString ruta = relativa ? kv::dataFile(nombre) : nombre;
        if (relativa && !kv::creaCarpetaPrivada(QFileInfo(ruta).absolutePath())) {
            falla(kErrorAbrir + QStringLiteral("\r\n") + ruta + QStringLiteral("\r\nNo se pudo crear la carpeta ") + QFileInfo(ruta).absolutePath()
                  + QLatin1Char('.'));
            return false;
        }
        // Moved into the member only once it is open, so descarta does not remove an existing file
        // that could not be opened. On a failure the local object is still needed, because
        // motivoArchivo reads its error.
        auto nuevo = std::make_unique<QFile>(ruta);
        if (!ruta.trimmed().isEmpty() && kv::abrePrivado(*nuevo, QIODevice::WriteOnly | QIODevice::Truncate)) {
            f = std::move(nuevo);
            return true;
        }
        falla(kErrorAbrir + QStringLiteral("\r\n") + ruta + QStringLiteral("\r\n") + motivoArchivo(ruta, *nuevo));
        return false;
    };
    if (m_o.exportarArchivo) {
        if (!crea(m_arch, m_o.archivoSalida)) return false;
        // The record count goes over this line at the end.
        if (!escribe(*m_arch, QString(80, QLatin1Char(' ')))) return false;
    }
    if (m_o.exportarMovimientos && !crea(m_movs, nombreMovimientos(m_o.archivoSalida))) return false;
    m_formato = FormatoIntercambio::leer(m_o);
    return true;
}

bool ArchivosPrenomina::escribe(QFile& f, const QString& linea)
{
    const QByteArray b = aWindows1252(linea) + archivoprenomina::kFinLinea;
    // A partial write counts as a failure too. QFile buffers its output, so a full disk may not
    // show until the flush made at the end.
    if (f.write(b) == b.size()) return true;
    falla(QStringLiteral("No se pudo escribir en el archivo ") + f.fileName() + QStringLiteral(": ") + f.errorString());
    return false;
}

void ArchivosPrenomina::falla(const QString& texto)
{
    // m_error keeps the first cause, so later failures of the run open no further box, and fin
    // reads it to know that the run has already failed.
    if (m_error.isEmpty()) {
        m_error = texto;
        MsgBox(texto, vbExclamation);
    }
    descarta();
}

void ArchivosPrenomina::descarta()
{
    // Null pointers are skipped, and a file already completed has had its pointer reset: once the
    // exchange file is finished, a failure in the movements file does not remove it.
    for (std::unique_ptr<QFile>* f : {&m_arch, &m_movs}) {
        if (!*f) continue;
        (*f)->close();
        (*f)->remove();
        f->reset();
    }
}

void ArchivosPrenomina::empleado(const EmpleadoCorrida& e)
{
    // After a failure descarta has reset both pointers, so the calls for the remaining employees
    // write nothing.
    if (m_arch && e.conceptos) {
        for (const ConceptoPrenomina& c : *e.conceptos) {
            const QString l = lineaIntercambio(m_formato, e, c);
            if (l.trimmed().isEmpty()) continue;
            if (!escribe(*m_arch, l)) return;
            ++m_registros;
        }
    }
    if (m_movs && e.dias) {
        for (const DiaPrenomina& d : *e.dias)
            for (const QString& l : lineasMovimientos(d, e.ntrab, m_o.archivoSAP, m_sep))
                if (!l.trimmed().isEmpty() && !escribe(*m_movs, l)) return;
    }
}

bool ArchivosPrenomina::terminaIntercambio(bool cancelado)
{
    // Productivity lines of edition 2 count in the record count too.
    if (!cancelado && m_o.mandarProductividad && Insta::swEmpresa == Insta::kEdicion2) {
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM PRODUCTIVIDAD WHERE PROD_NUMNOMINA = ? AND PROD_ANIO = ? ORDER BY PROD_EMPCVE, PROD_CONCEPTO"),
                                       {m_periodo, ConfigEmpresa().IP_ANIO}, kv::sql::Donde(archivoprenomina::kModulo, QStringLiteral("Reporte")));
        if (!rs.ok()) {
            falla(QStringLiteral("No se pudieron leer las líneas de productividad."));
            return false;
        }
        const QChar p = QLatin1Char('|');
        for (; !rs.eof(); rs.moveNext()) {
            // Same field order as lineaIntercambio: the date is left empty between two bars, the
            // two fields after PROD_DEP go as 0 and the series is empty.
            const QString l = QString::number(rs.toLong(QStringLiteral("PROD_EMPCVE"))) + p + QString::number(rs.toLong(QStringLiteral("PROD_CONCEPTO"))) +
                              p + numeroIntercambio(rs.toDouble(QStringLiteral("PROD_DIAS"))) + p + p +
                              numeroIntercambio(rs.toDouble(QStringLiteral("PROD_IMPO"))) + p + QString::number(rs.toLong(QStringLiteral("PROD_CCTO"))) +
                              p + QString::number(rs.toLong(QStringLiteral("PROD_DEP"))) + p + QStringLiteral("0|0||");
            if (!escribe(*m_arch, l)) return false;
            ++m_registros;
        }
    }
    const QString ruta = m_arch->fileName();
    // The count and its line end take the same 82 bytes as the blank line at the start, so the
    // first record stays intact.
    if (!m_arch->seek(0) || !escribe(*m_arch, encabezadoIntercambio(m_registros))) return false;
    if (!m_arch->flush()) {
        falla(QStringLiteral("No se pudo escribir en el archivo ") + ruta + QStringLiteral(": ") + m_arch->errorString());
        return false;
    }
    m_arch->close();
    // Has to run before the compression, while ruta still names the plain text file.
    if (Insta::swEmpresa == Insta::kEdicionZeltamora) {
        QString error;
        if (!crearArchivo(ruta, mostrarLibro, &error)) MsgBox(error, vbExclamation); // the exchange file stays good
    }
    // Compressed beside it, then put in its place under the chosen name.
    const QString gz = ruta + QStringLiteral(".gz");
    QString error = Gzip(ruta);
    if (error.isEmpty()) {
        // The plain file is removed first because QFile::rename does not replace an existing one.
        QFile::remove(ruta);
        if (!QFile::rename(gz, ruta)) error = QStringLiteral("No se pudo renombrar el archivo ") + gz + QStringLiteral(" a ") + ruta + QLatin1Char('.');
    }
    if (!error.isEmpty()) {
        QFile::remove(gz);
        QFile::remove(ruta);
        // Both names were removed just above, so the pointer is released first and falla has only
        // the movements file left to discard.
        m_arch.reset();
        falla(error);
        return false;
    }
    m_arch.reset();
    return true;
}

bool ArchivosPrenomina::terminaMovimientos()
{
    // Flushed explicitly so that a write still held in the buffer can fail here, where it is
    // reported, and not unnoticed in close.
    if (!m_movs->flush()) {
        falla(QStringLiteral("No se pudo escribir en el archivo ") + m_movs->fileName() + QStringLiteral(": ") + m_movs->errorString());
        return false;
    }
    m_movs->close();
    m_movs.reset();
    return true;
}

void ArchivosPrenomina::fin(const AvisosPrenomina&, const TotalesConcepto&, bool cancelado)
{
    m_exito = false;
    if (!activo()) return;
    if (!m_error.isEmpty()) return; // already said and cleaned up
    if ((m_o.exportarArchivo && !m_arch) || (m_o.exportarMovimientos && !m_movs)) {
        falla(archivoprenomina::kErrorAbrir); // fin without abrir: nothing was written
        return;
    }
    // A cancelled run is completed too: the flag only leaves out the productivity lines, and the
    // file keeps the employees written so far with their count.
    if (m_arch && !terminaIntercambio(cancelado)) return;
    if (m_movs && !terminaMovimientos()) return;
    m_exito = true;
    MsgBox(QStringLiteral("La exportación ha finalizado."), vbInformation);
}

} // namespace kv::payroll
