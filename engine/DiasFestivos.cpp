/*
 * Works out the official holidays of a year and maintains the holiday table. festivosOficiales
 * walks the dates, asking prueba about each one and letting the answer decide where to continue;
 * generar stores that list in one transaction. The remaining functions serve a catalogue keyed by
 * date: moving between records, reading, saving, deleting and printing. Both generation and manual
 * capture save through guardar.
 */
#include "engine/DiasFestivos.h"

#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/sPrinter.h"
#include "engine/DescansosSql.h"

namespace DiasFestivos {

using kv::descansos::abrir;
using kv::descansos::ejecutar;

namespace {

const QString kModuloGen = QStringLiteral("VA_GENDIAS");
const QString kModulo = QStringLiteral("VA_CATDIAS");
const QString kTransmision = QStringLiteral("Transmisión del poder ejecutivo federal");
const QString kIndependencia = QStringLiteral("Aniversario de la Independencia de México");

// The n-th Monday of a month.
QDate lunes(int anio, int mes, int n)
{
    // Goes from the 1st to the first Monday, then adds whole weeks. March 2024 starts on a Friday,
    // so the first Monday is the 4th and the third is the 18th.
    QDate d(anio, mes, 1);
    while (d.dayOfWeek() != 1) d = d.addDays(1);
    return d.addDays(7 * (n - 1));
}

struct Prueba {
    bool festivo = false;
    QString descripcion;
    QDate fecha;  // the date to write (a moved Monday)
    int paso = 1; // days to the next date to test
};

Prueba prueba(const QDate& d, int anioCampo, int edicion, bool& marcaSanta)
{
    // Without a match the result keeps its defaults: d itself, not a holiday, one day forward.
    Prueba p;
    p.fecha = d;
    const int y = d.year(), m = d.month(), dd = d.day();
    // Only Thursday and Friday before Easter count. Easter falls between March 22 and April 25, so
    // other months need no check. marcaSanta skips this block on the second test of March 21.
    if ((m == 3 || m == 4) && !marcaSanta) {
        const QDate pascua = domingoPascua(y);
        if (d == pascua.addDays(-3) || d == pascua.addDays(-2)) {
            p.festivo = true;
            p.descripcion = QStringLiteral("Semana santa");
            if (m == 3 && dd == 21) {
                // the third Monday of March is tested on the same date next
                marcaSanta = true;
                // Asks the caller to stay on this date. In 2008 March 21 was Good Friday: the
                // first pass lists it, and the second lists the Juárez holiday on Monday the 17th.
                p.paso = -1;
            }
            return p;
        }
    }
    // Cleared once the repeated date has got past the block above, so it affects a single test.
    marcaSanta = false;
    auto movido = [&](const QDate& lun, const QString& desc) {
        p.festivo = true;
        p.descripcion = desc;
        p.fecha = lun;
        // The caller counts from the Monday, not from d, so this step leads to the day after d.
        // For February 5, 2025 the Monday is the 3rd and the step is 3, which continues on the
        // 6th.
        p.paso = int(lun.daysTo(d)) + 1;
    };
    if (m == 1 && dd == 1) {
        p.festivo = true;
        p.descripcion = QStringLiteral("Inicio de año");
    } else if (m == 2 && dd == 5) {
        movido(lunes(y, 2, 1), QStringLiteral("Aniversario de la constitución política mexicana"));
    } else if (m == 3 && dd == 21) {
        movido(lunes(y, 3, 3), QStringLiteral("Natalicio de Benito Juárez"));
    } else if (m == 5 && dd == 1) {
        p.festivo = true;
        p.descripcion = QStringLiteral("Día del trabajo");
    } else if (m == 9 && dd == 15 && edicion == Insta::kEdicion121) {
        // This edition lists the 15th in addition to the 16th.
        p.festivo = true;
        p.descripcion = kIndependencia;
    } else if (m == 9 && dd == 16) {
        p.festivo = true;
        p.descripcion = kIndependencia;
    } else if (m == 10 && dd == 1 && anioCampo >= 2024 && (y - 2) % 6 == 0) {
        // A six-year cycle: 2024 - 2 = 2022 is a multiple of 6, so 2024 qualifies, then 2030.
        // Years before 2024 use the December 1 branch instead, as 2018 does.
        p.festivo = true;
        p.descripcion = kTransmision;
    } else if (m == 11 && dd == 20) {
        movido(lunes(y, 11, 3), QStringLiteral("Aniversario de la Revolución Mexicana"));
    } else if (m == 12 && dd == 1 && anioCampo < 2024 && (y - 2) % 6 == 0) {
        p.festivo = true;
        p.descripcion = kTransmision;
    } else if (m == 12 && dd == 25) {
        p.festivo = true;
        p.descripcion = QStringLiteral("Día de Navidad");
    }
    return p;
}

QDate fechaDe(const QString& sql, const QVariantList& params, const QString& rutina)
{
    // The query must return its date under the name Fecha; no row gives an invalid date, which
    // callers test.
    nRecordset rs = abrir(kv::cnn(), sql, params, kModulo, rutina);
    return rs.eof() ? QDate() : rs.toDate(QStringLiteral("Fecha"));
}

bool guardar(const Festivo& f, int usuario, const QString& modulo, const QString& rutina)
{
    const QDate hoy = QDate::currentDate();
    // A negative count is a failure, a positive one means the date existed and was updated, and 0
    // leads to the insert. Generating a year again therefore overwrites the description and type
    // of dates already stored.
    const long n = ejecutar(kv::cnn(),
                            QStringLiteral("UPDATE [Catalogo Dias Festivos] SET Descripcion = ?, Opcion = ?, Actualizacion = ?, "
                                           "Usuario = ? WHERE Fecha = ?"),
                            {f.descripcion, f.opcion, hoy, usuario, f.fecha}, modulo, rutina);
    if (n < 0) return false;
    if (n > 0) return true;
    return ejecutar(kv::cnn(),
                    QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion, Opcion, Actualizacion, Usuario) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {f.fecha, f.descripcion, f.opcion, hoy, usuario}, modulo, rutina)
        == 1;
}

} // namespace

QDate domingoPascua(int anio)
{
    // The Gregorian Easter calculation, entirely in integer division and remainders. For 2024, h
    // is 4, l is 5 and m is 0, so the last line works on 123: month 123 / 31 = 3, day 123 % 31 + 1
    // = 31, March 31.
    const int a = anio % 19, b = anio / 100, c = anio % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int mes = (h + l - 7 * m + 114) / 31, dia = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(anio, mes, dia);
}

QList<Festivo> festivosOficiales(int anio, int edicion)
{
    QList<Festivo> out;
    // One edition also covers January 1 of the following year.
    const QDate fin = edicion == Insta::kEdicion121 ? QDate(anio + 1, 1, 1) : QDate(anio, 12, 31);
    // Lives outside the loop because prueba sets it on one pass and reads it on the next.
    bool marca = false;
    for (QDate d(anio, 1, 1); d.isValid() && d <= fin;) {
        const Prueba p = prueba(d, anio, edicion, marca);
        if (p.festivo) out.append({p.fecha, p.descripcion, 1});
        // The Monday can fall after the tested date, making the step 0 or -1. November 20, 2022
        // moves to the 21st with step 0, taken as 1, and the walk continues on the 22nd. A step of
        // -1 becomes 0, so the walk continues on p.fecha itself; Holy Week uses this to test March
        // 21 twice.
        const int paso = p.paso == 0 ? 1 : (p.paso == -1 ? 0 : p.paso);
        d = p.fecha.addDays(paso);
    }
    return out;
}

bool generar(int anio, int edicion, int usuario, QList<Festivo>* escritos)
{
    if (kv::MsgBox(QStringLiteral("¿Deseas generar los días festivos del año %1?").arg(anio),
                   kv::vbQuestion | kv::vbYesNo | kv::vbDefaultButton2)
        != kv::vbYes)
        return false;
    // Computed before the transaction opens, so only the writes run inside it.
    const QList<Festivo> lista = festivosOficiales(anio, edicion);
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        for (const Festivo& f : lista)
            if (!guardar(f, usuario, kModuloGen, QStringLiteral("cmdGenerar_Click"))) return false;
        return true;
    });
    if (!ok) return false;
    // The caller's list is filled only after the transaction succeeded; on refusal or failure it
    // is left as it was.
    if (escritos) *escritos = lista;
    kv::MsgBox(QStringLiteral("Terminó generación del año %1").arg(anio), kv::vbInformation);
    return true;
}

QList<Festivo> delAnio(int anio)
{
    QList<Festivo> out;
    // Ends on December 31, so the extra January 1 that one edition generates shows up under the
    // following year.
    nRecordset rs = abrir(kv::cnn(),
                          QStringLiteral("SELECT Fecha, Descripcion, Opcion FROM [Catalogo Dias Festivos] WHERE Fecha BETWEEN ? AND ? "
                                         "ORDER BY Fecha"),
                          {QDate(anio, 1, 1), QDate(anio, 12, 31)}, kModuloGen, QStringLiteral("Form_Load"));
    for (; !rs.eof(); rs.moveNext())
        out.append({rs.toDate(QStringLiteral("Fecha")), rs.text(QStringLiteral("Descripcion")),
                    int(rs.toLong(QStringLiteral("Opcion")))});
    return out;
}

int completaAnio(int i, int anioActual)
{
    // Completes a short year: 0 gives the current one, 24 gives 2024, 75 gives 1975 and 995 gives
    // 1995. Negative values and those from 1000 up come back unchanged.
    if (i == 0) return anioActual;
    if (i >= 1 && i <= 49) return 2000 + i;
    if (i >= 50 && i <= 99) return 1900 + i;
    if (i >= 100 && i <= 999) return 1000 + i;
    return i;
}

QDate primero()
{
    return fechaDe(QStringLiteral("SELECT Fecha FROM [Catalogo Dias Festivos] ORDER BY Fecha ASC LIMIT 1"), {},
                   QStringLiteral("nBarra1_Primero"));
}

QDate ultimo()
{
    return fechaDe(QStringLiteral("SELECT Fecha FROM [Catalogo Dias Festivos] ORDER BY Fecha DESC LIMIT 1"), {},
                   QStringLiteral("nBarra1_Ultimo"));
}

QDate siguiente(const QDate& d)
{
    const QDate n = fechaDe(QStringLiteral("SELECT Fecha FROM [Catalogo Dias Festivos] WHERE Fecha > ? ORDER BY Fecha ASC LIMIT 1"),
                            {d}, QStringLiteral("nBarra1_Siguiente"));
    // Past the end it stays on the last record; the date is invalid only if that lookup finds
    // nothing either.
    return n.isValid() ? n : ultimo();
}

QDate anterior(const QDate& d)
{
    const QDate n = fechaDe(QStringLiteral("SELECT Fecha FROM [Catalogo Dias Festivos] WHERE Fecha < ? ORDER BY Fecha DESC LIMIT 1"),
                            {d}, QStringLiteral("nBarra1_Anterior"));
    return n.isValid() ? n : primero();
}

QDate fechaNueva(const QDate& hoy)
{
    // Proposes the day after the latest stored holiday, or hoy when there is none.
    const QDate u = ultimo();
    return u.isValid() ? u.addDays(1) : hoy;
}

bool leer(const QDate& d, Festivo* f)
{
    nRecordset rs = abrir(kv::cnn(), QStringLiteral("SELECT Fecha, Descripcion, Opcion FROM [Catalogo Dias Festivos] WHERE Fecha = ?"),
                          {d}, kModulo, QStringLiteral("nText1_Validar"));
    if (rs.eof()) return false;
    // f may be null when the caller only wants to know whether the date exists.
    if (f) *f = {rs.toDate(QStringLiteral("Fecha")), rs.text(QStringLiteral("Descripcion")), int(rs.toLong(QStringLiteral("Opcion")))};
    return true;
}

bool grabar(const QDate& d, const QString& descripcion, int opcion, int usuario)
{
    // 0 is "Festivo" and 1 "No Laboral u oficial" in the report, so any other value means no type
    // was chosen. An invalid date is refused without a message.
    if (opcion != 0 && opcion != 1) {
        kv::MsgBox(QStringLiteral("Debe de seleccionar un tipo de día."), kv::vbExclamation);
        return false;
    }
    if (!d.isValid()) return false;
    return guardar({d, descripcion, opcion}, usuario, kModulo, QStringLiteral("nBarra1_Grabar"));
}

bool borrar(const QDate& d, QDate* mostrar)
{
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel, QStringLiteral("Borrar")) != kv::vbOK) return false;
    // Only a negative count is a failure; deleting a date that is not stored still succeeds.
    if (ejecutar(kv::cnn(), QStringLiteral("DELETE FROM [Catalogo Dias Festivos] WHERE Fecha = ?"), {d}, kModulo,
                 QStringLiteral("nBarra1_Baja"))
        < 0)
        return false;
    // Looked up after the delete, so it gives the next later date or, failing that, the last one
    // remaining.
    if (mostrar) *mostrar = siguiente(d);
    return true;
}

void reporte(sPrinter& p)
{
    struct Fila {
        QDate fecha;
        QString descripcion;
        int opcion;
    };
    // All rows are copied first and the inner block destroys the recordset before printing begins.
    QList<Fila> filas;
    {
        nRecordset rs = abrir(kv::cnn(), QStringLiteral("SELECT Fecha, Descripcion, Opcion FROM [CATALOGO DIAS FESTIVOS] ORDER BY FECHA"),
                              {}, kModulo, QStringLiteral("Reporte"));
        for (; !rs.eof(); rs.moveNext())
            filas.append({rs.toDate(QStringLiteral("Fecha")), rs.text(QStringLiteral("Descripcion")),
                          int(rs.toLong(QStringLiteral("Opcion")))});
    }
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Reporte de Días Festivos"));
    p.AgregaEncabezado(QStringLiteral("     Fecha        Descripción                       Tipo de día    "));
    p.Estilo(12);
    const QString picture = QStringLiteral("     \\         \\  \\                              \\  \\                    \\");
    for (const Fila& f : filas) {
        // Cancelling only stops the rows; TerminaReporte still runs to match IniciaReporte.
        if (p.Cancelado()) break;
        p.ImprimeFormato(picture, {f.fecha.toString(QStringLiteral("dd/MM/yyyy")), f.descripcion,
                                   f.opcion == 0 ? QStringLiteral("Festivo") : QStringLiteral("No Laboral u oficial")});
    }
    p.TerminaReporte();
}

} // namespace DiasFestivos
