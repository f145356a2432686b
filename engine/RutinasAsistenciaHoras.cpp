/*
 * Keeps employees' hour balances in three stores: the movements table, SaldoHoras in the employee
 * catalogue and the yearly rows of [SALDOS ANUALES]. The functions write their own store and leave
 * the others alone, except agregarTiempoEconomicoNuevoAnio, which resets the yearly row and then
 * records a restart movement. ValidarTiempoEconomico ties the seniority functions to the yearly
 * rows by granting hours to recent employees. Hour generation is delegated to a function that
 * setGeneraHoras must register before GeneraHorasDoit can do anything.
 */
#include "engine/RutinasAsistenciaHoras.h"

#include "controls/nGrid.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheUsuarios.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"

#include <QDateTime>

namespace RutinasAsistencia {

namespace {

const QString kHoras = QStringLiteral("RutinasAsistencia");
// Shared by the whole process; empty until setGeneraHoras is called.
GeneraHorasFn g_generaHoras;

kv::sql::Donde donde(const char* rutina)
{
    return {kHoras, QString::fromLatin1(rutina)};
}

// An unset date may arrive as an invalid one or as the database's zero date, and both count as
// missing.
bool fechaPuesta(const QDate& d)
{
    return d.isValid() && !Sql::isZeroDate(d);
}

// Months and days between two dates by calendar month and day, as the seniority counts them.
int horasMesesDiff(const QDate& de, const QDate& a)
{
    const int m1 = de.month(), d1 = de.day(), m2 = a.month(), d2 = a.day();
    if (m1 == m2) return 0;
    // Wraps over the year end and then drops an unfinished month. From 20 November to 10 February:
    // 12 - 11 + 2 = 3, and since day 20 is after day 10 the result is 2.
    int meses = m2 > m1 ? m2 - m1 : 12 - m1 + m2;
    if (d1 > d2) --meses;
    return meses;
}

} // namespace

// An unknown type gives an empty text. MovimientosHoras appends the permit number to the permit
// text, as in "Permiso especial#12".
QString TipoMovimientoHorasDesc(int tipoMovimiento)
{
    switch (tipoMovimiento) {
    case MovReinicio: return QStringLiteral("Saldo inicial/Reinicio");
    case MovPermiso: return QStringLiteral("Permiso especial");
    case MovTiempoXTiempo: return QStringLiteral("Tiempo x Tiempo acum.");
    case MovAjuste: return QStringLiteral("Ajuste de saldo");
    default: return QString();
    }
}

// Recomputes the balance row by row instead of trusting the stored Saldo column, so the ORDER BY
// is part of the calculation. A restart of 16, a permit of 4 and an adjustment of 2 give balances
// of 16, 12 and 14.
QList<MovimientoHoras> MovimientosHoras(int tipoSaldo, long empleado, bool* ok)
{
    QList<MovimientoHoras> out;
    if (ok) *ok = false;
    // Writers that predate the balance kinds store 0; those rows belong to the economic-time bank.
    const QString sql = tipoSaldo == SaldoEconomico
                            ? QStringLiteral("SELECT * FROM [Movimientos de Horas Consumidas] WHERE (TIPOSALDO = ? OR TIPOSALDO = 0) "
                                             "AND EMPLEADO = ? ORDER BY FECHA, CONSECUTIVO")
                        : tipoSaldo == 0
                            ? QStringLiteral("SELECT * FROM [Movimientos de Horas Consumidas] WHERE TIPOSALDO = ? AND EMPLEADO = ? "
                                             "ORDER BY TipoMovimiento, FECHA, CONSECUTIVO")
                            : QStringLiteral("SELECT * FROM [Movimientos de Horas Consumidas] WHERE TIPOSALDO = ? AND EMPLEADO = ? "
                                             "ORDER BY FECHA, CONSECUTIVO");
    nRecordset rs = kv::sql::abrir(sql, {tipoSaldo, qlonglong(empleado)}, donde("MovimientosySaldoHoras"));
    if (!rs.ok()) return out;
    double saldo = 0;
    for (; !rs.eof(); rs.moveNext()) {
        MovimientoHoras m;
        m.fecha = rs.toDate(QStringLiteral("FECHA"));
        m.consecutivo = long(rs.toLong(QStringLiteral("CONSECUTIVO")));
        m.tipoSaldo = int(rs.toLong(QStringLiteral("TipoSaldo")));
        m.tipoMovimiento = int(rs.toLong(QStringLiteral("TipoMovimiento")));
        m.horas = rs.toDouble(QStringLiteral("HorasAplicadas"));
        m.permiso = int(rs.toLong(QStringLiteral("PermisoEspecial")));
        m.usuario = int(rs.toLong(QStringLiteral("Usuario")));
        m.texto = TipoMovimientoHorasDesc(m.tipoMovimiento);
        switch (m.tipoMovimiento) {
        case MovReinicio:
            // A restart replaces the running balance, so whatever came before it no longer counts.
            saldo = m.horas;
            m.inicio = rs.toDate(QStringLiteral("FechaIni"));
            m.fin = rs.toDate(QStringLiteral("FechaFin"));
            break;
        case MovPermiso:
            // Permit hours are stored as positive numbers and subtracted here; an adjustment is
            // added with its own sign, so a negative one lowers the balance.
            saldo -= m.horas;
            m.texto += QLatin1Char('#') + QString::number(m.permiso);
            break;
        case MovTiempoXTiempo:
        case MovAjuste: saldo += m.horas; break;
        // A row of another type is still listed, with the balance unchanged.
        default: break;
        }
        m.saldo = saldo;
        out.append(m);
    }
    if (ok) *ok = true;
    return out;
}

// Fills the grid when there is one and returns the balance after the last movement. inicio and fin
// take the period of the last restart in the list and keep the caller's values if there is none. A
// failed read and an empty list both return 0.
double MovimientosySaldoHoras(int tipoSaldo, long empleado, nGrid* grid, QDate& inicio, QDate& fin)
{
    bool ok = false;
    const QList<MovimientoHoras> lista = MovimientosHoras(tipoSaldo, empleado, &ok);
    if (grid) {
        grid->Clear();
        // Redrawing stays off while the cells are filled and must be turned on again at the end.
        grid->setReDraw(false);
        grid->setRows(long(lista.size()));
    }
    tCacheUsuarios usuarios;
    // The user names are loaded only when there are rows to show them in.
    if (grid && !lista.isEmpty()) usuarios.Leer();
    long n = 0;
    for (const MovimientoHoras& m : lista) {
        // Incremented before use, so the first movement goes to grid row 1.
        ++n;
        if (m.tipoMovimiento == MovReinicio) {
            inicio = m.inicio;
            fin = m.fin;
        }
        if (!grid) continue;
        grid->setTextMatrix(n, ColHoras::Fecha, m.fecha);
        grid->setTextMatrix(n, ColHoras::Tipo, m.tipoMovimiento);
        grid->setTextMatrix(n, ColHoras::Texto, m.texto);
        grid->setTextMatrix(n, ColHoras::Horas, m.horas);
        grid->setTextMatrix(n, ColHoras::Saldo, m.saldo);
        // Buscar has to run first: Nombre is taken from the user it found.
        grid->setTextMatrix(n, ColHoras::Usuario, usuarios.Buscar(m.usuario) ? usuarios.Nombre : QString());
        if (m.tipoMovimiento == MovReinicio) {
            grid->setTextMatrix(n, ColHoras::Inicio, m.inicio);
            grid->setTextMatrix(n, ColHoras::Fin, m.fin);
        }
    }
    if (grid) {
        if (n > 0) grid->setRow(1);
        grid->setReDraw(true);
        // Selects the first row but scrolls to the last, where the current balance stands.
        if (n > 0) grid->EnsureRowVisible(n);
    }
    return ok && !lista.isEmpty() ? lista.last().saldo : 0.0;
}

double MovimientosySaldoHoras(int tipoSaldo, long empleado)
{
    // The dates are required by the full version and thrown away here.
    QDate a, b;
    return MovimientosySaldoHoras(tipoSaldo, empleado, nullptr, a, b);
}

// Records a movement by update first and insert second, so repeating the call for the same
// employee, date and balance kind overwrites the row instead of adding another.
void ActualizaMovimientosSaldosHorasTE(long empleado, int anio, const QDate& fecha, double horas, int tipoMovimiento,
                                       int tipoSaldo)
{
    const QDate ini(anio, 1, 1), fin(anio, 12, 31);
    const QDateTime ahora = QDateTime::currentDateTime();
    const int usuario = Usuario().USER_ID;
    tSqlMake m;
    m.Inicializa(QStringLiteral("MOVIMIENTOS DE HORAS CONSUMIDAS"), tSqlMake::Update);
    m.AddKey(QStringLiteral("EMPLEADO"), qlonglong(empleado));
    m.AddKey(QStringLiteral("FECHA"), fecha, true, tSqlMake::Date);
    // The sequence number is the balance kind itself, not the next free one; this fixed key is
    // what lets a later call find the row again.
    m.AddKey(QStringLiteral("CONSECUTIVO"), tipoSaldo);
    m.AddKey(QStringLiteral("TipoSaldo"), tipoSaldo);
    m.Add(QStringLiteral("HorasAplicadas"), horas, true, tSqlMake::Double);
    m.Add(QStringLiteral("TipoMovimiento"), tipoMovimiento);
    m.Add(QStringLiteral("PermisoEspecial"), 0);
    m.Add(QStringLiteral("Saldo"), horas, true, tSqlMake::Double);
    m.Add(QStringLiteral("Usuario"), usuario);
    m.Add(QStringLiteral("FechaModificado"), ahora, true, tSqlMake::DateTime);
    // A row was updated, so no insert is needed. The update leaves FechaIni and FechaFin as they
    // were.
    if (ForzarGrabado(m.sql()) > 0) return;
    m.Inicializa(QStringLiteral("MOVIMIENTOS DE HORAS CONSUMIDAS"), tSqlMake::Insert);
    m.Add(QStringLiteral("FECHA"), fecha, true, tSqlMake::Date);
    m.Add(QStringLiteral("EMPLEADO"), qlonglong(empleado));
    m.Add(QStringLiteral("CONSECUTIVO"), tipoSaldo);
    m.Add(QStringLiteral("TipoSaldo"), tipoSaldo);
    m.Add(QStringLiteral("TipoMovimiento"), tipoMovimiento);
    m.Add(QStringLiteral("PermisoEspecial"), 0);
    m.Add(QStringLiteral("HorasAplicadas"), horas, true, tSqlMake::Double);
    m.Add(QStringLiteral("Saldo"), horas, true, tSqlMake::Double);
    m.Add(QStringLiteral("Usuario"), usuario);
    m.Add(QStringLiteral("FechaModificado"), ahora, true, tSqlMake::DateTime);
    // The period is the whole calendar year of anio, whatever fecha is.
    m.Add(QStringLiteral("FechaIni"), ini, true, tSqlMake::Date);
    m.Add(QStringLiteral("FechaFin"), fin, true, tSqlMake::Date);
    ForzarGrabado(m.sql());
}

// Reads the balance stored in the catalogue, not the one computed from the movements. An employee
// who is not found gives 0.
double ConsultaSaldoHoras(long empleado)
{
    return kv::sql::escalar(QStringLiteral("SELECT SaldoHoras FROM [Catalogo Empleados] WHERE NTRAB = ?"), {qlonglong(empleado)},
                            donde("ConsultaSaldoHoras"), 0.0)
        .toDouble();
}

bool GrabaSaldoHoras(long empleado, double saldo)
{
    // 0 affected rows also counts as success, so true does not prove that the employee exists.
    return kv::sql::ejecutar(QStringLiteral("UPDATE [Catalogo Empleados] SET SaldoHoras = ? WHERE NTRAB = ?"), {saldo, qlonglong(empleado)},
                             donde("GrabaSaldoHoras"))
           >= 0;
}

long SiguienteConsecutivoHoras(long empleado, const QDate& fecha)
{
    const QVariant v = kv::sql::escalar(QStringLiteral("SELECT MAX(CONSECUTIVO) FROM [Movimientos de Horas Consumidas] "
                                                       "WHERE EMPLEADO = ? AND FECHA = ?"),
                                        {qlonglong(empleado), fecha}, donde("SiguienteConsecutivoHoras"), 0);
    // Without movements on that date MAX is null, which converts to 0 and gives 1; with 3 as the
    // highest the result is 4. The lower bound of 1 also covers negative stored numbers.
    return std::max(1L, long(v.toLongLong()) + 1);
}

// Reverses getTipoSaldoDesc by comparing with its texts, so a changed text stays in step here. The
// match is exact, including case and accents, after trimming; anything else gives 0.
int getTipoSaldoNum(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t == getTipoSaldoDesc(SaldoEconomico)) return SaldoEconomico;
    if (t == getTipoSaldoDesc(SaldoTiempoXTiempo)) return SaldoTiempoXTiempo;
    return 0;
}

QString getTipoSaldoDesc(int tipo)
{
    switch (tipo) {
    case SaldoEconomico: return QStringLiteral("Tiempo económico");
    case SaldoTiempoXTiempo: return QStringLiteral("Tiempo x tiempo");
    default: return QString();
    }
}

QString TipoTiempoDescripcion(int tipo)
{
    // Unlike getTipoSaldoDesc, this returns a visible text for an unknown kind.
    const QString t = getTipoSaldoDesc(tipo);
    return t.isEmpty() ? QStringLiteral("error verificar") : t;
}

// ---- Annual balances ----

bool agregarTiempoEconomico(long empleado, int anio, double horas)
{
    const QVariant n = kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [SALDOS ANUALES] WHERE ATRAB = ? AND IPYEAR = ? AND TIPO = 1"),
                                        {qlonglong(empleado), anio}, donde("agregarTiempoEconomico"), -1);
    // An existing row is success and stays untouched, so hours are not granted twice. The fallback
    // of -1 also ends here, as false, and prevents an insert on an unknown count.
    if (n.toLongLong() != 0) return n.toLongLong() > 0;
    return kv::sql::ejecutar(QStringLiteral("INSERT INTO [SALDOS ANUALES] (IPYEAR, ATRAB, TIPO, UNI, ANTERIOR, ACTUAL, DISFRUTADA, "
                                            "CANCELADA, SALDO, USUARIOID, Fecha) VALUES (?, ?, 1, 0, 0, ?, 0, 0, ?, 0, ?)"),
                             {anio, qlonglong(empleado), horas, horas, QDateTime::currentDateTime()}, donde("agregarTiempoEconomico"))
           > 0;
}

bool agregarTiempoEconomicoNuevoAnio(long empleado, const QDate& fecha, int anio, double horas)
{
    const QDateTime ahora = QDateTime::currentDateTime();
    // Overwrites the year's row rather than adding to it: hours taken and cancelled go back to 0
    // and the balance becomes horas.
    long n = kv::sql::ejecutar(QStringLiteral("UPDATE [SALDOS ANUALES] SET ACTUAL = ?, ANTERIOR = 0, DISFRUTADA = 0, CANCELADA = 0, "
                                              "SALDO = ?, Fecha = ? WHERE TIPO = 1 AND ATRAB = ? AND IPYEAR = ?"),
                               {horas, horas, ahora, qlonglong(empleado), anio}, donde("agregarTiempoEconomicoNuevoAnio"));
    // Only 0 means that the row is missing; a negative result is a failure and must not lead to an
    // insert.
    if (n == 0)
        n = kv::sql::ejecutar(QStringLiteral("INSERT INTO [SALDOS ANUALES] (IPYEAR, ATRAB, TIPO, UNI, ANTERIOR, ACTUAL, DISFRUTADA, "
                                             "CANCELADA, SALDO, USUARIOID, Fecha) VALUES (?, ?, 1, 0, 0, ?, 0, 0, ?, 0, ?)"),
                              {anio, qlonglong(empleado), horas, horas, ahora}, donde("agregarTiempoEconomicoNuevoAnio"));
    if (n <= 0) return false;
    ActualizaMovimientosSaldosHorasTE(empleado, anio, fecha, horas, MovReinicio, SaldoEconomico);
    return true;
}

// The order of the checks is the priority: nfecant wins over nempfeca, and nempfeca over nfeca.
// With none set the result is an invalid date, which AntiguedadAnios reports as 0 years and 0
// months.
QDate InicioAntiguedad(const QDate& nfecant, const QDate& nempfeca, const QDate& nfeca)
{
    if (fechaPuesta(nfecant)) return nfecant;
    if (fechaPuesta(nempfeca)) return nempfeca;
    if (fechaPuesta(nfeca)) return nfeca;
    return QDate();
}

// Splits the seniority into years and the months since the last anniversary. A start after the
// reference gives -1 years, which keeps it apart from a first year in progress.
void AntiguedadAnios(const QDate& inicio, const QDate& referencia, long& anios, int& meses)
{
    anios = 0;
    meses = 0;
    if (!fechaPuesta(inicio)) return;
    const QDate ref = fechaPuesta(referencia) ? referencia : QDate::currentDate();
    if (inicio > ref) {
        anios = -1; // not started yet
        return;
    }
    anios = YearsDiff(inicio, ref);
    // True while this year's anniversary is still ahead, in which case the months count from last
    // year's.
    const bool antes = ref.month() < inicio.month() || (ref.month() == inicio.month() && ref.day() < inicio.day());
    const int a = ref.year() - (antes ? 1 : 0);
    QDate ultimo(a, inicio.month(), inicio.day());
    // For a start on 29 February 2020 and a reference of 10 January 2023, the anniversary falls on
    // 1 March 2022 and the months come to 10.
    if (!ultimo.isValid()) ultimo = QDate(a, 3, 1); // 29 February outside a leap year
    if (ultimo < inicio) ultimo = inicio;
    meses = horasMesesDiff(ultimo, ref);
}

double HorasTiempoEconomico(bool* ok)
{
    const QString t = RegisterGet(QStringLiteral("TECOHRAS")).trimmed();
    bool valido = true;
    const double h = t.isEmpty() ? 0.0 : t.toDouble(&valido);
    if (ok) *ok = valido;
    return valido ? h : 0.0;
}

// Returns how many employees were granted hours, 0 when the feature is off or nobody qualifies,
// and -1 on any failure.
int ValidarTiempoEconomico(const QDate& hoy)
{
    if (!ConfigEmpresa().USARTEC) return 0;
    bool valido = true;
    const double horas = HorasTiempoEconomico(&valido);
    if (!valido) {
        Globales::raiseErr(Globales::ErrClass::Other, 13, QStringLiteral("No coinciden los tipos: TECOHRAS"), kHoras);
        ManejaError(kHoras, QStringLiteral("ValidarTiempoEconomico"));
        return -1;
    }
    const int anio = hoy.year();
    // Employees who already have a type 1 row for the year are left out, so a repeated run picks
    // up only new cases.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, NFECA, NEMPFECA, NFECANT FROM [CATALOGO EMPLEADOS] WHERE NVIGENTE = ")
                                       + Sql::SqlTrue(true)
                                       + QStringLiteral(" AND NTRAB NOT IN (SELECT ATRAB FROM [SALDOS ANUALES] WHERE TIPO = 1 AND IPYEAR = ?)"),
                                   {anio}, donde("ValidarTiempoEconomico"));
    if (!rs.ok()) return -1;
    QList<long> conceder;
    for (; !rs.eof(); rs.moveNext()) {
        long anios = 0;
        int meses = 0;
        AntiguedadAnios(InicioAntiguedad(rs.toDate(QStringLiteral("NFECANT")), rs.toDate(QStringLiteral("NEMPFECA")),
                                         rs.toDate(QStringLiteral("NFECA"))),
                        hoy, anios, meses);
        // Meant for the first year of service only: from 10 January to 12 July gives 0 years and 6
        // months and qualifies, while 9 July gives 5 months and does not.
        if (anios == 0 && meses >= 6) conceder << long(rs.toLong(QStringLiteral("NTRAB")));
    }
    if (conceder.isEmpty()) return 0;
    // One failed grant takes back the others, so the returned count is the full list or -1.
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        for (long e : conceder)
            if (!agregarTiempoEconomico(e, anio, horas)) return false;
        return true;
    });
    return ok ? int(conceder.size()) : -1;
}

bool ActualizarSaldos(long empleado, int tipo, double horas, int anio)
{
    const QDateTime ahora = QDateTime::currentDateTime();
    const int usuario = Usuario().USER_ID;
    // Assignments read the row's old values, so SALDO has to add horas to DISFRUTADA again. With
    // ACTUAL 16, DISFRUTADA 4, the other amounts 0 and horas 2, DISFRUTADA becomes 6 and SALDO 10.
    long n = kv::sql::ejecutar(QStringLiteral("UPDATE [SALDOS ANUALES] SET DISFRUTADA = DISFRUTADA + ?, "
                                              "SALDO = ANTERIOR + ACTUAL - (DISFRUTADA + ?) - CANCELADA, USUARIOID = ?, Fecha = ? "
                                              "WHERE IPYEAR = ? AND ATRAB = ? AND TIPO = ?"),
                               {horas, horas, usuario, ahora, anio, qlonglong(empleado), tipo}, donde("ActualizarSaldos"));
    // Without a row for the year one is created with nothing granted, so its balance starts at
    // minus the hours taken.
    if (n == 0)
        n = kv::sql::ejecutar(QStringLiteral("INSERT INTO [SALDOS ANUALES] (IPYEAR, ATRAB, TIPO, UNI, ANTERIOR, ACTUAL, DISFRUTADA, "
                                             "CANCELADA, SALDO, USUARIOID, Fecha) VALUES (?, ?, ?, 0, 0, 0, ?, 0, ?, ?, ?)"),
                              {anio, qlonglong(empleado), tipo, horas, -horas, usuario, ahora}, donde("ActualizarSaldos"));
    return n > 0;
}

// A missing row gives 0, the same as a balance that is used up.
double ConsultaSaldoAnual(long empleado, int anio, int tipo)
{
    return kv::sql::escalar(QStringLiteral("SELECT SALDO FROM [SALDOS ANUALES] WHERE ATRAB = ? AND TIPO = ? AND IPYEAR = ?"),
                            {qlonglong(empleado), tipo, anio}, {kHoras, QStringLiteral("ConsultaSaldoHoras")}, 0.0)
        .toDouble();
}

// ---- Hook ----

void setGeneraHoras(GeneraHorasFn fn)
{
    g_generaHoras = std::move(fn);
}

bool GeneraHorasDoit(long empleado, bool& cancelado, double& saldo)
{
    // Set before the check, so a missing hook reads as cancelled; a registered one receives true
    // and has to clear it itself. saldo is left alone when there is no hook.
    cancelado = true;
    if (!g_generaHoras) return false;
    return g_generaHoras(empleado, cancelado, saldo);
}

} // namespace RutinasAsistencia
