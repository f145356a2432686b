/*
 * Keeps the yearly vacation ledger, one row per employee and year split into ten buckets of
 * granted, taken, cancelled and balance days. The bucket number ties everything together:
 * kColumnas gives its columns, conCancelados tells whether cancelled days count, and saldoDe
 * derives its balance. Rows are read into a Fila and written back by escribir or saldosCampos,
 * with the writes grouped in transactions. The year opening builds rows from the previous year,
 * seniority and captured vacations, while the workbook import replaces rows with the sheet's
 * figures. The last part works out seniority texts and looks up five-year days in a fixed-width
 * table.
 */
#include "attendance/SaldosVacaciones.h"

#include "attendance/CapturaVacaciones.h"
#include "core/CeldaImport.h"
#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/XlsxReader.h"
#include "core/tCatClasesLaborales.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"

#include <QDateTime>
#include <cmath>

namespace SaldosVacaciones {

namespace {

const QString kTabla = QStringLiteral("VACACIONES CONTROL");

// Carries the module and routine names that are handed to the SQL helpers along with each
// statement.
kv::sql::Donde saldosDonde(const char* modulo, const char* rutina)
{
    return kv::sql::Donde(QString::fromLatin1(modulo), QString::fromLatin1(rutina));
}

// The order is a contract: a current period sits two places after its year-before twin (2 and 0, 3
// and 1, 6 and 4, 7 and 5), and both actualizaSaldos and abrirAnio rely on that distance. An empty
// cancelled name means the bucket has no such column, so it must be tested before use.
const Columnas kColumnas[kCubetas] = {
    {"VPER1_ANT", "VPER1_ANT_DIS", "VPER1_ANT_CANC", "VPER1_ANT_SALDO"},
    {"VPER2_ANT", "VPER2_ANT_DIS", "VPER2_ANT_CANC", "VPER2_ANT_SALDO"},
    {"VPER1_ACT", "VPER1_ACT_DIS", "", "VPER1_ACT_SALDO"},
    {"VPER2_ACT", "VPER2_ACT_DIS", "", "VPER2_ACT_SALDO"},
    {"QPER1_ANT", "QPER1_ANT_DIS", "QPER1_ANT_CANC", "QPER1_ANT_SALDO"},
    {"QPER2_ANT", "QPER2_ANT_DIS", "QPER2_ANT_CANC", "QPER2_ANT_SALDO"},
    {"QPER1_ACT", "QPER1_ACT_DIS", "", "QPER1_ACT_SALDO"},
    {"QPER2_ACT", "QPER2_ACT_DIS", "", "QPER2_ACT_SALDO"},
    {"QNOR_ACT", "QNOR_DIS", "", "QNOR_SALDO"},
    {"DECO_ACT", "DECO_DIS", "", "DECO_SALDO"},
};

QString saldosCol(const char* c)
{
    return QString::fromLatin1(c);
}

// Takes the balance as stored, not recomputed, which is what lets saldosDiscordantes compare the
// two.
Fila saldosLeerFila(const nRecordset& rs)
{
    Fila f;
    f.emp = long(rs.toLong(QStringLiteral("ATRAB")));
    f.anio = int(rs.toLong(QStringLiteral("IPYEAR")));
    for (int k = 0; k < kCubetas; ++k) {
        const Columnas& c = kColumnas[k];
        f.c[k].otorgado = rs.toDouble(saldosCol(c.otorgado));
        f.c[k].disfrutado = rs.toDouble(saldosCol(c.disfrutado));
        if (*c.cancelado) f.c[k].cancelado = rs.toDouble(saldosCol(c.cancelado));
        f.c[k].saldo = rs.toDouble(saldosCol(c.saldo));
    }
    return f;
}

// False without a row; leido false when the read itself failed.
bool leerDonde(long emp, int anio, Fila& f, const kv::sql::Donde& d, bool* leido = nullptr)
{
    // The row is cleared and keyed before the query, so a caller that gets false still holds this
    // employee and year with nothing left over from an earlier read.
    f = Fila{};
    f.emp = emp;
    f.anio = anio;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [VACACIONES CONTROL] WHERE ATRAB = ? AND IPYEAR = ?"),
                                   {qlonglong(emp), anio}, d);
    // Lets the caller tell a missing row from a failed read, since both return false.
    if (leido) *leido = rs.ok();
    if (!rs.ok() || rs.eof()) return false;
    f = saldosLeerFila(rs);
    return true;
}

// The whole row with its balances recomputed, as an update or an insert.
void saldosCampos(tSqlMake& m, const Fila& f, bool saldoGuardado = false)
{
    // Employee and year go in as keys: they select the row in an update and are stored with it in
    // an insert.
    m.AddKey(QStringLiteral("ATRAB"), qlonglong(f.emp), true, tSqlMake::Long);
    m.AddKey(QStringLiteral("IPYEAR"), f.anio, true, tSqlMake::Integer);
    m.Add(QStringLiteral("PROCESO"), 1, true, tSqlMake::Integer);
    for (int k = 0; k < kCubetas; ++k) {
        const Columnas& c = kColumnas[k];
        m.Add(saldosCol(c.otorgado), f.c[k].otorgado, true, tSqlMake::Double);
        m.Add(saldosCol(c.disfrutado), f.c[k].disfrutado, true, tSqlMake::Double);
        if (*c.cancelado) m.Add(saldosCol(c.cancelado), f.c[k].cancelado, true, tSqlMake::Double);
        // By default the balance held in the Fila is ignored and derived again from the days. Only
        // the import passes saldoGuardado, because its balances may subtract cancelled days that
        // have no column of their own.
        m.Add(saldosCol(c.saldo), saldoGuardado ? f.c[k].saldo : saldoDe(k, f.c[k]), true, tSqlMake::Double);
    }
    // These four columns belong to no bucket, so a whole-row write sets them to zero.
    for (const char* z : {"QNOR_ANT", "QNOR_CANC", "DECO_ANT", "DECO_CANC"}) m.Add(saldosCol(z), 0.0, true, tSqlMake::Double);
    m.Add(QStringLiteral("FECHA"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
    m.Add(QStringLiteral("USUARIO"), int(Usuario().USER_ID), true, tSqlMake::Integer);
}

// Update, else insert; false when a statement failed.
bool escribir(const Fila& f)
{
    // An update that touches no row means the row does not exist yet, and only then is the insert
    // tried; a negative count is an error and must not lead to an insert. The two steps are not
    // atomic by themselves, so callers run this inside a transaction.
    tSqlMake m(&kv::cnn());
    m.Inicializa(kTabla, tSqlMake::Update);
    saldosCampos(m, f);
    const long n = m.Execute();
    if (n < 0) return false;
    if (n > 0) return true;
    tSqlMake i(&kv::cnn());
    i.Inicializa(kTabla, tSqlMake::Insert);
    saldosCampos(i, f);
    return i.Execute() > 0;
}

// A date counts as filled in only when it is valid and is not the zero date, which stands for no
// date.
bool fechaPuesta(const QDate& d)
{
    return d.isValid() && !Sql::isZeroDate(d);
}

} // namespace

// An index out of range is clamped instead of refused: -1 gives bucket 0 and 12 gives the last
// one.
const Columnas& columnas(int k)
{
    return kColumnas[qBound(0, k, kCubetas - 1)];
}

// Has to match the rows of kColumnas with a cancelled column name. If the two drift apart, saldoDe
// would subtract days that are not stored, or leave out days that are.
bool conCancelados(int k)
{
    return k == 0 || k == 1 || k == 4 || k == 5;
}

// With 10 granted, 4 taken and 1 cancelled, bucket 0 gives 5, while bucket 2 gives 6 because its
// cancelled days are left out.
double saldoDe(int k, const Cubeta& c)
{
    return c.otorgado - c.disfrutado - (conCancelados(k) ? c.cancelado : 0.0);
}

// False covers both a missing row and a failed read; f then holds just the keys.
bool leer(long emp, int anio, Fila& f)
{
    return leerDonde(emp, anio, f, saldosDonde("PRO_CAPVACA", "cargarSaldos"));
}

// Returns balances derived from the days, not the stored ones. Without a row, or when the read
// fails, the result is all zeros and existe is false.
std::array<double, kCubetas> cargarSaldos(long emp, int anio, bool* existe)
{
    std::array<double, kCubetas> out{};
    Fila f;
    const bool hay = leer(emp, anio, f);
    if (existe) *existe = hay;
    if (hay)
        for (int k = 0; k < kCubetas; ++k) out[k] = saldoDe(k, f.c[k]);
    return out;
}

// Names the balance columns whose stored value differs from the derived one, with a tiny tolerance
// for floating-point noise. An imported current period with 10 granted, 3 taken and 2 cancelled is
// stored as 5 but derives as 7, so it is listed.
QStringList saldosDiscordantes(const Fila& f)
{
    QStringList out;
    for (int k = 0; k < kCubetas; ++k)
        if (std::abs(f.c[k].saldo - saldoDe(k, f.c[k])) > 1e-9) out << saldosCol(kColumnas[k].saldo);
    return out;
}

// Adds dias to the days taken in one bucket of the shown year; a negative value gives days back. A
// bucket out of range is accepted as nothing to do. No check is made here that the balance stays
// positive.
bool actualizaSaldos(long emp, int anioMostrado, int anioVacaciones, int cubeta, double dias)
{
    if (cubeta < 0 || cubeta >= kCubetas) return true;
    const kv::sql::Donde d = saldosDonde("PRO_CAPVACA", "actualizaSaldos");
    return kv::inTransaction(kv::cnn(), [&] {
        Fila f;
        bool leido = false;
        // A missing row returns true and a failed read false, so only the latter counts as an
        // error.
        if (!leerDonde(emp, anioMostrado, f, d, &leido)) return leido; // no row: nothing to charge
        Cubeta& c = f.c[cubeta];
        c.disfrutado += dias;
        c.saldo = saldoDe(cubeta, c);
        const Columnas& col = kColumnas[cubeta];
        // Only column names from the fixed table are put into the text; the values are bound. The
        // other columns, the date and user stamps among them, stay as they were.
        if (kv::sql::ejecutar(QStringLiteral("UPDATE [VACACIONES CONTROL] SET %1 = ?, %2 = ? WHERE ATRAB = ? AND IPYEAR = ?")
                                  .arg(saldosCol(col.disfrutado), saldosCol(col.saldo)),
                              {c.disfrutado, c.saldo, qlonglong(emp), anioMostrado}, d) < 0)
            return false;
        // A period of the year before the vacation year reappears in the later row's year-before columns.
        const bool periodoDelAnio = cubeta == 2 || cubeta == 3 || cubeta == 6 || cubeta == 7;
        // Example: a charge to bucket 2 of 2023 while the vacation year is 2024 is copied to
        // bucket 0 of the 2024 row.
        if (periodoDelAnio && anioMostrado == anioVacaciones - 1) {
            // The new days taken are bound twice because, in an SQL update, the right-hand side
            // sees the old column values; naming the column there would compute the balance from
            // the previous figure. If the later row does not exist, nothing is updated and that is
            // no error.
            const Columnas& ant = kColumnas[cubeta - 2];
            // Its balance by the later row's own rule, so its cancelled days still count.
            if (kv::sql::ejecutar(QStringLiteral("UPDATE [VACACIONES CONTROL] SET %1 = ?, %2 = %3 - ? - %4 WHERE ATRAB = ? AND IPYEAR = ?")
                                      .arg(saldosCol(ant.disfrutado), saldosCol(ant.saldo), saldosCol(ant.otorgado),
                                           saldosCol(ant.cancelado)),
                                  {c.disfrutado, c.disfrutado, qlonglong(emp), anioVacaciones}, d) < 0)
                return false;
        }
        return true;
    });
}

// Stores the days of the row with freshly derived balances, whatever f carries in saldo. The
// transaction holds the update and the possible insert together.
bool grabarFila(const Fila& f)
{
    return kv::inTransaction(kv::cnn(), [&] { return escribir(f); });
}

// Tolerates half a day of overdraft: 10 granted and 10.5 taken gives -0.5, which rounds to zero
// and passes, while -0.6 rounds to -1 and is refused.
bool cubetaAceptable(int k, const Cubeta& c)
{
    return std::nearbyint(saldoDe(k, c)) >= 0; // the default rounding sends halves to even
}

// Even buckets are first periods and odd ones second periods. For 2024, bucket 0 reads "1º Per 23"
// and bucket 3 "2º Per 24"; buckets 4 to 7 repeat the labels of 0 to 3.
QString etiquetaLinea(int k, int anioMostrado)
{
    if (k == 8) return QStringLiteral("Quin. normales");
    if (k == 9) return QStringLiteral("Días. econom.");
    const bool anterior = conCancelados(k);
    const int periodo = (k % 2 == 0) ? 1 : 2;
    return QStringLiteral("%1º Per %2").arg(periodo).arg(anioMostrado - (anterior ? 2001 : 2000));
}

// Tab 1 shows the year before the vacation year, so its headings go back one more year. With 2024,
// bucket 0 gives "Vac.1º 22" on tab 1 and "Vac.1º 23" on another tab; bucket 6 there gives
// "Q.Vac.1º 24".
QString encabezado(int k, int anioVacaciones, int tab)
{
    // Buckets 8 and 9 have no period, so their heading is empty.
    if (k < 0 || k > 7) return QString();
    const int base = (tab == 1 ? anioVacaciones - 1 : anioVacaciones) - (conCancelados(k) ? 2001 : 2000);
    const QString prefijo = k < 4 ? QStringLiteral("Vac.") : QStringLiteral("Q.Vac.");
    return prefijo + QStringLiteral("%1º ").arg(k % 2 == 0 ? 1 : 2) + QString::number(base);
}

// ---- Year opening ----

Apertura abrirAnio(int anio, Seleccion& sel, const std::function<void(int, int)>& progreso, const std::function<bool(int)>& confirmar)
{
    Apertura r;
    kv::FiltroEmpleados filtro(QStringLiteral("EM"));
    const struct {
        const char* col;
        QString* texto;
        const char* caja;
    } partes[] = {{"NNOMI", &sel.nominas, "Nómina"},           {"NCCTO", &sel.centros, "Centro de costo"},
                  {"NDEP", &sel.deptos, "Departamento"},       {"NTRAB", &sel.empleados, "No. de empleado"},
                  {"NCL", &sel.clases, "Clase laboral"},       {"NPUESTO_NO", &sel.puestos, "Puesto"}};
    // Each selection text is tied to its employee column and to the caption of its box. They are
    // all added before the check, and a refused one ends the run before any employee is read.
    for (const auto& p : partes) filtro.seleccion(QString::fromLatin1(p.col), *p.texto, QString::fromUtf8(p.caja));
    if (!filtro.valido()) {
        r.error = filtro.error();
        return r;
    }
    const kv::sql::Donde d = saldosDonde("UT_VACGENCANCELA", "Reporte");
    struct Emp {
        long ntrab;
        QDate alta, antig;
        int clase;
    };
    // The employees are read into memory first, so their number is known for confirmar and the
    // query is finished before the writing starts.
    QList<Emp> emps;
    {
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT EM.NTRAB, EM.NEMPFECA, EM.NFECANT, EM.NCL FROM [CATALOGO EMPLEADOS] AS EM") +
                                           filtro.where() + QStringLiteral(" ORDER BY EM.NTRAB"),
                                       filtro.valores(), d);
        if (!rs.ok()) {
            r.error = QStringLiteral("No se pudieron leer los empleados.");
            return r;
        }
        for (; !rs.eof(); rs.moveNext())
            emps.append({long(rs.toLong(QStringLiteral("NTRAB"))), rs.toDate(QStringLiteral("NEMPFECA")),
                         rs.toDate(QStringLiteral("NFECANT")), int(rs.toLong(QStringLiteral("NCL")))});
    }
    // A refusal here sets cancelado and leaves error empty, so the caller can tell it from a
    // failure. Without a callback the run goes ahead.
    if (confirmar && !confirmar(int(emps.size()))) {
        r.cancelado = true;
        return r;
    }
    const QDate fin(anio, 12, 31);
    // One transaction for the run: a failure leaves the ledger as it was.
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        int n = 0;
        for (const Emp& e : std::as_const(emps)) {
            // Called before the employee is processed and while the transaction is still open, so
            // reaching the last number does not yet mean the changes are stored.
            if (progreso) progreso(++n, int(emps.size()));
            QDate inicio = e.alta;
            // Seniority starts at the earlier of the two dates that are filled in; with neither,
            // or with a start after the year's end, the years are 0.
            if (fechaPuesta(e.antig) && (!fechaPuesta(inicio) || e.antig < inicio)) inicio = e.antig;
            const int anios = fechaPuesta(inicio) && inicio <= fin ? RutinasAsistencia::YearsDiff(inicio, fin) : 0;
            // Classes 2 and 4 are the ones with five-year and economic days; lineasAntiguedad
            // repeats this test, so change both together.
            const bool derecho = e.clase == 2 || e.clase == 4;
            // The integer division is intended to drop the remainder: 12 years give 2 days and 4
            // years give 0.
            const double q = derecho && anios > 0 ? double(anios / 5) : 0.0;
            Fila prev, nueva, actual;
            bool leido1 = false, leido2 = false;
            const bool conPrevia = leerDonde(e.ntrab, anio - 1, prev, d, &leido1);
            const bool existia = leerDonde(e.ntrab, anio, actual, d, &leido2);
            // Having no row in either year is normal, but a failed read must stop the run, or an
            // existing row would be treated as new and its days taken lost.
            if (!leido1 || !leido2) return false;
            nueva.emp = e.ntrab;
            nueva.anio = anio;
            auto& c = nueva.c;
            // Last year's current periods become this year's year-before periods, with cancelled
            // days starting at 0, and each new period is granted 10 days. Without a row for last
            // year the year-before buckets stay empty.
            for (int k : {0, 1}) {
                if (conPrevia) c[k] = {prev.c[k + 2].otorgado, prev.c[k + 2].disfrutado, 0, 0};
                c[k + 2].otorgado = 10;
            }
            // The same shift for the five-year periods, only for classes with the right. An
            // employee who has left those classes carries nothing over.
            for (int k : {4, 5}) {
                if (conPrevia && derecho) c[k] = {prev.c[k + 2].otorgado, prev.c[k + 2].disfrutado, 0, 0};
                c[k + 2].otorgado = q;
            }
            c[8].otorgado = q;
            c[9].otorgado = derecho ? 3 : 0;
            if (existia) {
                // A second run keeps the days taken and cancelled since the first.
                for (int k = 0; k < kCubetas; ++k) {
                    // Overrides the days taken that were just carried over from last year's row,
                    // year-before buckets included. Grants are still the newly computed ones, so a
                    // rerun picks up a change of class or seniority.
                    c[k].disfrutado = actual.c[k].disfrutado;
                    c[k].cancelado = actual.c[k].cancelado;
                }
            } else {
                // Days of the vacations already captured in the year.
                nRecordset v = kv::sql::abrir(QStringLiteral("SELECT SUM(Vac_Dias3), SUM(Vac_Dias4), SUM(Vac_Dias7), SUM(Vac_Dias8), "
                                                             "SUM(Vac_Dias9), SUM(Vac_Dias10) FROM [REGISTRO DE VACACIONES] "
                                                             "WHERE VAC_EMPCVE = ? AND VAC_FECHA >= ?"),
                                              {qlonglong(e.ntrab), Sql::fechaParam(QDate(anio, 1, 1))}, d);
                if (!v.ok()) return false;
                if (!v.eof()) {
                    // The sums come back in query order, and each column's number is one above its
                    // bucket: Vac_Dias3 feeds bucket 2 and Vac_Dias10 feeds bucket 9. The
                    // year-before buckets are not summed and keep what the shift gave them.
                    const int cub[] = {2, 3, 6, 7, 8, 9};
                    for (int i = 0; i < 6; ++i) c[cub[i]].disfrutado = v.value(i).toDouble();
                }
            }
            for (int k = 0; k < kCubetas; ++k) c[k].saldo = saldoDe(k, c[k]);
            if (!escribir(nueva)) return false;
            ++r.procesados;
        }
        // Opening a later year makes it the vacation year the ledger's windows show; reopening
        // an earlier one leaves it where it is.
        if (r.procesados > 0 && anio > ConfigEmpresa().IP_ANIOVAC) {
            if (!ConfigEmpresa().Grabar(QStringLiteral("IP_ANIOVAC"), anio)) return false;
            r.anioVacaciones = true;
        }
        return true;
    });
    // The counters were raised inside the transaction, so they must be reset once its rows have
    // been undone.
    if (!ok) {
        r.procesados = 0;
        r.anioVacaciones = false;
        r.error = QStringLiteral("No se pudo abrir el año; no se cambió nada.");
    }
    // Called only after the transaction has ended well, so the change of year is not announced
    // before it is stored.
    if (r.anioVacaciones) ConfigEmpresa().Modificado();
    return r;
}

// ---- Workbook import ----

ImportacionSaldos importar(const QString& archivo)
{
    ImportacionSaldos r;
    XlsxReader x;
    if (!x.open(archivo) || !x.selectSheet(1)) {
        r.error = x.error().isEmpty() ? QStringLiteral("No se pudo abrir el archivo ") + archivo : x.error();
        return r;
    }
    // A cell of the wrong kind (a logical value, an error, a word or a number with blanks inside
    // where a number goes) stops the import naming it, as a formula without value does.
    const auto leer = [&](int fila, int col, kv::CeldaImport::Espera espera) {
        const kv::CeldaImport c = kv::CeldaImport::leer(x.value(fila, col), espera, {x.sheetName(), fila, col});
        // Only the first refusal is kept, so the message names the first bad cell even though the
        // rest of the line is still read.
        if (c.rechazada() && r.error.isEmpty()) r.error = c.rechazo;
        return c;
    };
    const auto num = [&](int fila, int col) { return leer(fila, col, kv::CeldaImport::EsperaNumero).numero; };
    const kv::sql::Donde d = saldosDonde("PRO_CAPVACA", "nButton5_Click");
    constexpr int kUltimaLinea = 10000;
    // The whole sheet is read first, then stored in one transaction: a cell that cannot be read,
    // or a line that cannot be stored, leaves every balance as it was.
    QList<Fila> filas;
    // Reads the employee column to judge whether a word there closes the data or stands among
    // lines that still follow.
    kv::FinDeDatos fin([&](int f) { return x.value(f, 1); }, kUltimaLinea);
    bool conDatos = false;
    for (int linea = 2; linea <= kUltimaLinea; ++linea) {
        // A word under the lines (a "Total" line, a note) ends the data as an empty employee does.
        if (x.problem(linea, 1).isEmpty() && kv::CeldaImport::esPalabra(x.value(linea, 1)) && fin.palabraFinal(linea, conDatos)) break;
        // A cell whose formula has no value known stops the import: no balance is read as 0.
        for (int col = 1; col <= 30 && r.error.isEmpty(); ++col) r.error = x.problem(linea, col);
        if (!r.error.isEmpty()) return r;
        const double numEmp = leer(linea, 1, kv::CeldaImport::EsperaEmpleado).numero;
        // Must come before the test for employee 0, or a refused cell could pass for the end of
        // the data and cut the import short without an error.
        if (!r.error.isEmpty()) return r;
        const long emp = long(numEmp);
        if (emp == 0) break;
        conDatos = true;
        Fila f;
        f.emp = emp;
        // The line's own year keys both the delete and the insert: a year, never a day's serial.
        const int anio = int(leer(linea, 2, kv::CeldaImport::EsperaAnio).numero);
        // A line without a year goes to the company's current year.
        f.anio = anio > 0 ? anio : ConfigEmpresa().IP_ANIO;
        // Triples granted, taken, cancelled from column 3 on, for buckets 0..7.
        for (int k = 0; k < 8; ++k) {
            // Bucket 0 uses columns 3 to 5 and bucket 7 columns 24 to 26; the last two buckets
            // follow in pairs from column 27.
            const int col = 3 + 3 * k;
            Cubeta& c = f.c[k];
            c.otorgado = num(linea, col);
            c.disfrutado = num(linea, col + 1);
            const double cancelados = num(linea, col + 2);
            // Current periods have no column for cancelled days, so those days survive only inside
            // the balance: 10 granted, 3 taken and 2 cancelled leaves a balance of 5 and no trace
            // of the 2.
            if (conCancelados(k)) c.cancelado = cancelados;
            c.saldo = c.otorgado - c.disfrutado - cancelados;
        }
        f.c[8] = {num(linea, 27), num(linea, 28), 0, num(linea, 27) - num(linea, 28)};
        f.c[9] = {num(linea, 29), num(linea, 30), 0, num(linea, 29) - num(linea, 30)}; // economic days: granted, taken
        // num does not stop at a bad cell, so the line is checked here, before it joins the list.
        if (!r.error.isEmpty()) return r;
        filas << f;
    }
    int importados = 0;
    long fallido = 0;
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        for (const Fila& f : filas) {
            // An employee the user cannot modify, or who is not found, is reported and skipped
            // without stopping the others.
            if (!CapturaVacaciones::puedeModificar(f.emp)) {
                r.avisos << QStringLiteral("Empleado: ") + QString::number(f.emp) + QStringLiteral(" no se encontró.");
                continue;
            }
            // Remembered so that the message after a failure can name the employee being stored at
            // that moment.
            fallido = f.emp;
            // The old row is removed whole, so nothing of it mixes with the sheet's figures. If
            // two lines share employee and year, the later one stays, though both are counted as
            // imported.
            if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [VACACIONES CONTROL] WHERE IPYEAR = ? AND ATRAB = ?"),
                                  {f.anio, qlonglong(f.emp)}, d) < 0)
                return false;
            tSqlMake m(&kv::cnn());
            m.Inicializa(kTabla, tSqlMake::Insert);
            // The balances are the sheet's: cancelled days of the year's periods are subtracted too.
            saldosCampos(m, f, true);
            if (m.Execute() <= 0) return false;
            ++importados;
        }
        return true;
    });
    if (!ok) {
        // The notices belong to a run that was undone, so only the error is left; importados also
        // keeps its initial value.
        r.avisos.clear();
        r.error = QStringLiteral("No fue posible importar los saldos del empleado ") + QString::number(fallido) +
                  QStringLiteral("; no se cambió ningún saldo.");
        return r;
    }
    r.importados = importados;
    return r;
}

// ---- Seniority and five-year days ----

Bases cargarBasesAntig()
{
    Bases b;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT CVEID, FECHAS, IMPORTE1, IMPORTE2 FROM [Instalacion de Bases de Pago por Antiguedad]"),
                                   {}, saldosDonde("PRO_CAPVACA", "cargarBasesAntig"));
    // A failed read gives empty tables, which buscarBaseAntig turns into 0.
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const int id = int(rs.toLong(QStringLiteral("CVEID")));
        b.limites.insert(id, rs.text(QStringLiteral("FECHAS")));
        // Both texts are padded or cut to exactly 250 characters, because amounts are found by
        // position in slots of 10. A shorter first text would shift the amounts of the second,
        // which start at slot 26.
        b.importes.insert(id, rs.text(QStringLiteral("IMPORTE1")).leftJustified(250, QLatin1Char(' '), true) +
                                  rs.text(QStringLiteral("IMPORTE2")).leftJustified(250, QLatin1Char(' '), true));
    }
    return b;
}

// Turns the time from s to r into whole years, months and days and finds the matching amount in
// record 1. From 20 May 2010 to 10 March 2024 it gets 13 years, 9 months and 19 days. Missing or
// reversed dates count as zero seniority.
double buscarBaseAntig(const Bases& b, const QDate& s, const QDate& r)
{
    if (!b.limites.contains(1)) return 0;
    int y = 0, m = 0;
    qint64 d = 0;
    if (fechaPuesta(s) && r.isValid() && s <= r) {
        const bool antes = r.month() < s.month() || (r.month() == s.month() && r.day() < s.day());
        y = r.year() - s.year() - (antes ? 1 : 0);
        if (r.month() > s.month()) m = r.month() - s.month() - (r.day() < s.day() ? 1 : 0);
        else if (r.month() < s.month()) m = r.month() - s.month() + 11 + (r.day() >= s.day() ? 1 : 0);
        else m = r.day() < s.day() ? 11 : 0;
        // The days are what is left after adding the whole years and months to the start, so month
        // lengths and leap years are taken care of by QDate.
        d = s.addYears(y).addMonths(m).daysTo(r);
    }
    const QString lim = b.limites.value(1);
    int i = 1;
    // Limits are six digits, two each for years, months and days, in ascending order; a short or
    // all-zero one ends the list. The search stops at the first limit above the seniority. With
    // 050000 and 100000, 3 years stop at slot 1 and 7 years at slot 2, while exactly 5 years
    // already belong to slot 2.
    for (; i <= 42; ++i) {
        const QString t = lim.mid(6 * (i - 1), 6);
        if (t.size() < 6) break;
        const int ly = t.left(2).toInt(), lm = t.mid(2, 2).toInt(), ld = t.mid(4, 2).toInt();
        if (ly == 0 && lm == 0 && ld == 0) break;
        if (ly > y || (ly == y && (lm > m || (lm == m && ld > d)))) break;
    }
    // The amount has the same slot number as the limit where the search stopped, so seniority
    // beyond the last limit takes the slot after it.
    return RutinasAsistencia::dval(b.importes.value(1).mid(10 * (i - 1), 10).trimmed());
}

Lineas lineasAntiguedad(const QDate& alta, const QDate& antiguedad, const QDate& baja, int clase, const tCatClasesLaborales& clases,
                        const Bases& b, const QDate& hoy)
{
    namespace CV = CapturaVacaciones;
    Lineas l;
    // A leaving date, the two start dates and hoy all go in, and the resulting years also pick the
    // vacation days of the class below.
    const CV::Antiguedad a = CV::calculaAntiguedad(alta, antiguedad, baja, hoy);
    l.antiguedad = CV::textoAntiguedad(a);
    l.vacaciones = CV::textoDerecho(clases.diasVacaciones(clase, a.anios));
    // For other classes the five-year line stays empty.
    if (clase == 2 || clase == 4) {
        QDate s = alta;
        if (fechaPuesta(antiguedad) && (!fechaPuesta(s) || antiguedad < s)) s = antiguedad;
        // Seniority stops at the leaving date when there is one.
        const QDate t = fechaPuesta(baja) ? baja : hoy;
        // This figure comes from the table of bases, whereas abrirAnio grants one day per five
        // full years, so a change to one does not reach the other.
        l.quinquenios = QStringLiteral("Le corresponden ") + QString::number(buscarBaseAntig(b, s, t), 'g', 12) +
                        QStringLiteral(" quinquenios vacacionales.");
    }
    return l;
}

} // namespace SaldosVacaciones
