/*
 * Turns a cycle of work and rest days, or a weekday mask, into dated change rows and stores them
 * per employee. The builders (calendarioCiclo, filasDeCalendario, filasCiclo, filasPorDia) are
 * pure date arithmetic with no database access. The writers read what they need first, then open
 * one transaction in which the old range is deleted before the new rows go in, and a false result
 * at any step ends the work. The comando functions stand in front of them with the checks and
 * questions for the user. The calls share no state beyond the connection and the Contexto passed
 * in.
 */
#include "engine/GeneraRoles.h"

#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/tUsuarios.h"

namespace GeneraRoles {

using kv::descansos::abrir;
using kv::descansos::ejecutar;
using kv::descansos::Firma;
using kv::descansos::grabarMov;

namespace {

// Builds a row in memory only. cierre marks the "NNNNNNN" rows that end a rest block, which
// grabarFilas treats differently from an opening "NNNNNNN" row with the same mask.
MovDescanso fila(const QDate& d, const QString& dia, bool cierre = false, const QString& turnos = QString(),
                 const QString& horarios = QString())
{
    MovDescanso m;
    m.fini = d;
    m.dia = dia;
    m.cierre = cierre;
    m.turnos = turnos;
    m.horarios = horarios;
    return m;
}

const QString kModulo = QStringLiteral("VAR_GENROLES");

// The condition is joined to a WHERE clause that already has a test, hence the leading AND. The
// parentheses keep an OR inside it from widening the whole query. It is inserted as SQL text, so
// it may use only columns the calling query has and must hold no "?", which would shift the bound
// values.
QString condEmpleados(const Contexto& ctx)
{
    const QString s = ctx.condicionSupervisor.trimmed();
    return s.isEmpty() ? QString() : QStringLiteral(" AND (") + s + QLatin1Char(')');
}

// Callers take this once, before their transaction, so all the rows of one run carry the same user
// and time even when the writing takes a while.
Firma firma(const Contexto& ctx)
{
    return Firma{ctx.usuario, ctx.ahora.isValid() ? ctx.ahora : QDateTime::currentDateTime()};
}

// Writes the rows of one employee; a closing row past the cleared range leaves a row that
// already starts there (it decides from that date on).
bool grabarFilas(long empleado, const MovDescansos& filas, const QDate& finBorrado, const Firma& f, const QString& rutina)
{
    // The last argument is true only for a closing row later than finBorrado. With a range ending
    // on Sunday the 31st and that day a rest day, the closing row falls on the 1st, which
    // borrarMovs did not clear, so a row found there may belong to later programming and must
    // survive.
    for (const MovDescanso& m : filas)
        if (!grabarMov(kv::cnn(), empleado, m, f, kModulo, rutina, m.cierre && finBorrado.isValid() && m.fini > finBorrado))
            return false;
    return true;
}

// Both ends are included, so passing the same date twice removes just the row that starts that
// day. Deleting no rows counts as success, since only a negative count means failure. Rows that
// start before ini stay, and may still be in effect inside the range.
bool borrarMovs(long empleado, const QDate& ini, const QDate& fin, const QString& rutina)
{
    return ejecutar(kv::cnn(),
                    QStringLiteral("DELETE FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? AND Mov_FIni BETWEEN ? AND ?"),
                    {qlonglong(empleado), ini, fin}, kModulo, rutina)
        >= 0;
}

// Takes only the rotation's own rows (Rol_EmpCve 0), sorted by date because filasDeCalendario
// detects blocks by walking the days in order. ok must not be null: it is what tells a failed read
// from a range without calendar.
QList<DiaRol> leerCalendario(int rol, const QDate& ini, const QDate& fin, bool* ok)
{
    QList<DiaRol> dias;
    nRecordset rs = abrir(kv::cnn(),
                          QStringLiteral("SELECT Rol_Fecha, Rol_Desc, Rol_Turno FROM [CATALOGO DE ROLES DET] WHERE Rol_RolCve = ? "
                                         "AND Rol_EmpCve = 0 AND Rol_Fecha BETWEEN ? AND ? ORDER BY Rol_Fecha"),
                          {rol, ini, fin}, kModulo, QStringLiteral("ReprocesarRoles"));
    *ok = rs.ok();
    for (; !rs.eof(); rs.moveNext())
        dias.append({rs.toDate(QStringLiteral("Rol_Fecha")), rs.toBool(QStringLiteral("Rol_Desc")),
                     int(rs.toLong(QStringLiteral("Rol_Turno")))});
    return dias;
}

// Rewrites the employees' rows from a calendar. Reads happen before the transaction starts:
// the writers keep every read outside it.
bool reprocesarInterno(const QList<DiaRol>& dias, const QList<long>& empleados, const QDate& ini, const QDate& fin,
                       const Contexto& ctx, const Firma& f)
{
    // The rows are built once and are the same for each employee of the rotation. Edition 123 gets
    // no closing rows, so there a rest mask stays in effect until the next row.
    MovDescansos filas = filasDeCalendario(dias, true, ctx.edicion != Insta::kEdicion123);
    // Closing and opening rows get the shift too, so the shift stays in effect on work days as
    // well as on rest days.
    for (MovDescanso& m : filas) m.turnos = ctx.turno;
    for (long emp : empleados) {
        // The deletion must come before the writing: the new rows start inside the same range and
        // would be removed with the old ones.
        if (!borrarMovs(emp, ini, fin, QStringLiteral("ReprocesarRoles"))) return false;
        if (!grabarFilas(emp, filas, fin, f, QStringLiteral("ReprocesarRoles"))) return false;
    }
    return true;
}

} // namespace

// Gives exactly seven characters: "SS" becomes "SSNNNNN" and anything past the seventh is cut.
// Code that writes to a weekday's position relies on this length.
QString normalizaMascara(const QString& mascara)
{
    QString m = mascara.left(7);
    while (m.size() < 7) m += QLatin1Char('N');
    return m;
}

// Other marks are kept, so calling it for each day of a block accumulates them: Saturday and then
// Sunday turn "NNNNNNN" into "NNNNNSN" and then "NNNNNSS". d must be valid, because Qt gives
// weekday 0 for an invalid date and the position would be -1.
QString marcaDia(const QString& mascara, const QDate& d)
{
    QString m = normalizaMascara(mascara);
    m[d.dayOfWeek() - 1] = QLatin1Char('S');
    return m;
}

// The row builders also use this as the test for an open block: their working mask holds an "S"
// exactly while a block has not been written yet.
bool tieneDescanso(const QString& mascara)
{
    return mascara.contains(QLatin1Char('S'));
}

// Accepts a mask of any length, as a position past its end reads as work. Only a capital "S"
// counts. d must be a valid date.
bool esDescanso(const QString& mascara, const QDate& d)
{
    const int i = d.dayOfWeek() - 1;
    return i < mascara.size() && mascara.at(i) == QLatin1Char('S');
}

// Each day is stored first and the counters then decide the state of the next day. With diasT 5
// and diasD 2, storing day 5 brings w to 5 and r to 1, so day 6 is rest; day 6 makes r 2, so day 7
// is rest; day 7 makes r 3, which is over 2, so day 8 is work with shift 2. An invalid ini gives
// an empty list.
QList<DiaRol> calendarioCiclo(const QDate& ini, const QDate& fin, int diasT, int diasD, const QString& mascaraSemana)
{
    QList<DiaRol> dias;
    const bool porSemana = !mascaraSemana.trimmed().isEmpty();
    bool descanso = false;
    int t = 1, w = 0, r = 0;
    for (QDate d = ini; d.isValid() && d <= fin; d = d.addDays(1)) {
        dias.append({d, porSemana ? esDescanso(mascaraSemana, d) : descanso, t});
        // With a mask the counters never move, which is why t keeps its first value.
        if (porSemana) continue;
        if (++w >= diasT) {
            // w is not reset during the rest days, so this branch runs on each of them and r
            // counts up to the end of the cycle. With diasD 0 the first pass already exceeds it:
            // no rest day appears, but the shift still alternates every diasT days.
            if (++r > diasD) {
                descanso = false;
                t = t == 1 ? 2 : 1;
                w = 0;
                r = 0;
            } else {
                descanso = true;
            }
        }
    }
    return dias;
}

// Collects consecutive rest days into one mask and writes it when the first work day after them
// appears. For a calendar from Monday with five work days and two of rest, the result is "NNNNNNN"
// on Monday, "NNNNNSS" on Saturday and a closing "NNNNNNN" on the next Monday. A block of seven
// days or more ends up as "SSSSSSS", still in a single row.
MovDescansos filasDeCalendario(const QList<DiaRol>& dias, bool filaInicial, bool cierres)
{
    MovDescansos filas;
    if (dias.isEmpty()) return filas;
    // Without this row, the work days before the first block would be read from whatever row the
    // employee had before the range, perhaps one with rest days.
    if (filaInicial && !dias.first().descanso) filas.append(fila(dias.first().fecha, kSinDescanso));
    QString mascara = kSinDescanso;
    QDate inicio, ultimo;
    for (const DiaRol& dia : dias) {
        if (dia.descanso) {
            if (!inicio.isValid()) inicio = dia.fecha;
            ultimo = dia.fecha;
            mascara = marcaDia(mascara, dia.fecha);
        } else if (tieneDescanso(mascara)) {
            filas.append(fila(inicio, mascara));
            if (cierres) filas.append(fila(dia.fecha, kSinDescanso, true));
            inicio = QDate();
            mascara = kSinDescanso;
        }
    }
    // A block still open when the days run out has no work day to trigger its writing, so it is
    // written here. Its closing row falls one day after the calendar's last day, which is the case
    // grabarFilas handles apart.
    if (tieneDescanso(mascara)) {
        filas.append(fila(inicio, mascara));
        if (cierres) filas.append(fila(ultimo.addDays(1), kSinDescanso, true));
    }
    return filas;
}

// Builds the same kind of blocks as filasDeCalendario but straight from the cycle, with no shift
// numbers and with closing rows in every edition. Here the state of a day is decided before the
// day is used, unlike in calendarioCiclo.
MovDescansos filasCiclo(const QDate& ini, const QDate& fin, int diasT, int diasD)
{
    MovDescansos filas;
    if (!ini.isValid() || fin < ini) return filas;
    if (diasT > 0) filas.append(fila(ini, kSinDescanso));
    QString mascara = kSinDescanso;
    QDate inicio, ultimo;
    int p = 0, q = 0;
    bool descanso = false;
    for (QDate d = ini; d <= fin; d = d.addDays(1)) {
        // With diasT 5 and diasD 2, p reaches 6 on day 6 and q counts 1 and 2 on days 6 and 7. On
        // day 8 q would be 3, so the day is work and p restarts at 1, not 0, because day 8 is
        // itself the first work day of the new cycle.
        if (++p > diasT) {
            if (++q <= diasD) {
                descanso = true;
            } else {
                descanso = false;
                p = 1;
                q = 0;
            }
        }
        if (descanso) {
            if (!inicio.isValid()) inicio = d;
            ultimo = d;
            mascara = marcaDia(mascara, d);
        } else if (tieneDescanso(mascara)) {
            filas.append(fila(inicio, mascara));
            filas.append(fila(d, kSinDescanso, true));
            inicio = QDate();
            mascara = kSinDescanso;
        }
    }
    if (tieneDescanso(mascara)) {
        filas.append(fila(inicio, mascara));
        filas.append(fila(ultimo.addDays(1), kSinDescanso, true));
    }
    return filas;
}

// Each rest day gets a row with the whole mask, rather than one row per block. With "NNNNNSS" from
// a Monday there are rows on Saturday and Sunday, then "NNNNNNN" on the next Monday. A blank mask
// gives no rows.
MovDescansos filasPorDia(const QDate& ini, const QDate& fin, const QString& mascara)
{
    MovDescansos filas;
    const QString m = normalizaMascara(mascara);
    bool enDescanso = false;
    for (QDate d = ini; d.isValid() && d <= fin; d = d.addDays(1)) {
        if (esDescanso(m, d)) {
            filas.append(fila(d, m));
            enDescanso = true;
        } else if (enDescanso) {
            enDescanso = false;
            filas.append(fila(d, kSinDescanso, true));
        }
    }
    return filas;
}

// Inactive employees are included because regeneration and deletion must reach them as well;
// listaEmpleados is the one that filters by NVIGENTE.
QList<long> empleadosDelRol(int rol, const Contexto& ctx)
{
    QList<long> out;
    nRecordset rs = abrir(kv::cnn(),
                          QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE NROLCVE = ?") + condEmpleados(ctx)
                              + QStringLiteral(" ORDER BY NTRAB"),
                          {rol}, kModulo, QStringLiteral("ReprocesarRoles"));
    for (; !rs.eof(); rs.moveNext()) out << long(rs.toLong(QStringLiteral("NTRAB")));
    return out;
}

QList<QPair<long, QString>> listaEmpleados(int rol, const Contexto& ctx)
{
    QList<QPair<long, QString>> out;
    nRecordset rs = abrir(kv::cnn(),
                          QStringLiteral("SELECT NTRAB, NNOM FROM [CATALOGO EMPLEADOS] WHERE NVIGENTE = ") + Sql::SqlTrue(true)
                              + QStringLiteral(" AND NROLCVE = ?") + condEmpleados(ctx) + QStringLiteral(" ORDER BY NTRAB"),
                          {rol}, kModulo, QStringLiteral("LlenarEmpleados"));
    for (; !rs.eof(); rs.moveNext())
        out.append({long(rs.toLong(QStringLiteral("NTRAB"))), rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '))});
    return out;
}

QList<QPair<long, QString>> empleadosProgramados(int rol, const QDate& desde, long empleado, const Contexto& ctx)
{
    QList<QPair<long, QString>> out;
    // The join yields one row per programming record, so DISTINCT reduces them to one per
    // employee. The optional employee test is added last, keeping the "?" marks in the same order
    // as the values in p.
    QString sql = QStringLiteral("SELECT DISTINCT NTRAB, NNOM FROM [CATALOGO EMPLEADOS] INNER JOIN [MOVIMIENTOS DESCANSOS] "
                                 "ON NTRAB = Mov_EmpCve WHERE NROLCVE = ? AND Mov_FIni >= ?")
        + condEmpleados(ctx);
    QVariantList p{rol, desde};
    if (empleado > 0) {
        sql += QStringLiteral(" AND NTRAB = ?");
        p << qlonglong(empleado);
    }
    nRecordset rs = abrir(kv::cnn(), sql + QStringLiteral(" ORDER BY NTRAB"), p, QStringLiteral("PRO_EMPROLES"), QStringLiteral("Doit"));
    for (; !rs.eof(); rs.moveNext())
        out.append({long(rs.toLong(QStringLiteral("NTRAB"))), rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '))});
    return out;
}

// Uses the same filter as the deletions in generarRol and borrarPrograma, so it finds exactly the
// calendar rows a new generation would replace.
bool existeCalendario(int rol, const QDate& ini, const QDate& fin)
{
    return kv::cnn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO DE ROLES DET] WHERE Rol_RolCve = ? AND Rol_Fecha BETWEEN ? AND ?"),
                       {rol, ini, fin})
               .toLongLong()
        > 0;
}

bool existeProgramacion(long empleado, const QDate& ini, const QDate& fin)
{
    return kv::cnn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? AND Mov_FIni BETWEEN ? AND ?"),
                       {qlonglong(empleado), ini, fin})
               .toLongLong()
        > 0;
}

// The days just calculated serve both for the calendar and for the employees' rows, so the
// calendar is not read back inside the transaction.
bool generarRol(int rol, const QDate& ini, const QDate& fin, int diasT, int diasD, const QString& mascaraSemana,
                const Contexto& ctx)
{
    if (rol <= 0 || !ini.isValid() || fin < ini) return false;
    const Firma f = firma(ctx);
    const QList<DiaRol> dias = calendarioCiclo(ini, fin, diasT, diasD, mascaraSemana);
    const QList<long> empleados = empleadosDelRol(rol, ctx);
    return kv::inTransaction(kv::cnn(), [&] {
        if (ejecutar(kv::cnn(), QStringLiteral("DELETE FROM [CATALOGO DE ROLES DET] WHERE Rol_RolCve = ? AND Rol_Fecha BETWEEN ? AND ?"),
                     {rol, ini, fin}, kModulo, QStringLiteral("nButton1_Click"))
            < 0)
            return false;
        for (const DiaRol& d : dias) {
            // Each INSERT must affect exactly one row; any other count abandons the whole
            // generation. The shift number is stored in Rol_Color as well as in Rol_Turno.
            if (ejecutar(kv::cnn(),
                         QStringLiteral("INSERT INTO [CATALOGO DE ROLES DET] (Rol_RolCve, Rol_Fecha, Rol_EmpCve, Rol_Desc, Rol_Turno, "
                                        "Rol_Color) VALUES (?, ?, 0, ?, ?, ?)"),
                         {rol, d.fecha, d.descanso, d.turno, d.turno}, kModulo, QStringLiteral("nButton1_Click"))
                != 1)
                return false;
        }
        return reprocesarInterno(dias, empleados, ini, fin, ctx, f);
    });
}

bool reprocesarRoles(int rol, const QDate& ini, const QDate& fin, const Contexto& ctx)
{
    const Firma f = firma(ctx);
    bool ok = false;
    const QList<DiaRol> dias = leerCalendario(rol, ini, fin, &ok);
    // Going on after a failed read would treat the rotation as having no calendar and delete its
    // employees' rows without writing new ones.
    if (!ok) return false;
    const QList<long> empleados = empleadosDelRol(rol, ctx);
    return kv::inTransaction(kv::cnn(), [&] { return reprocesarInterno(dias, empleados, ini, fin, ctx, f); });
}

bool reprocesarRolesPorEmpleado(long empleado, const QDate& ini, const QDate& fin, int diasT, int diasD,
                                const Contexto& ctx)
{
    if (empleado <= 0 || !ini.isValid() || fin < ini) return false;
    const Firma f = firma(ctx);
    MovDescansos filas = filasCiclo(ini, fin, diasT, diasD);
    for (MovDescanso& m : filas) m.turnos = ctx.turno;
    return kv::inTransaction(kv::cnn(), [&] {
        return borrarMovs(empleado, ini, fin, QStringLiteral("ReprocesarRolesPorempleado"))
            && grabarFilas(empleado, filas, fin, f, QStringLiteral("ReprocesarRolesPorempleado"));
    });
}

// Works like reprocesarRolesPorEmpleado, but the rest days come from the weekday mask, so the
// start date does not shift them as it does in a cycle.
bool reprocesarRolesPorEmpleadoPorDia(long empleado, const QDate& ini, const QDate& fin, const QString& mascara,
                                      const Contexto& ctx)
{
    if (empleado <= 0 || !ini.isValid() || fin < ini) return false;
    const Firma f = firma(ctx);
    MovDescansos filas = filasPorDia(ini, fin, mascara);
    for (MovDescanso& m : filas) m.turnos = ctx.turno;
    return kv::inTransaction(kv::cnn(), [&] {
        return borrarMovs(empleado, ini, fin, QStringLiteral("ReprocesarRolesPorempleadoPorDia"))
            && grabarFilas(empleado, filas, fin, f, QStringLiteral("ReprocesarRolesPorempleadoPorDia"));
    });
}

// A positive empleado takes precedence over rol: only that employee's rows go and the rotation's
// calendar stays.
bool borrarPrograma(int rol, long empleado, const QDate& ini, const QDate& fin, const Contexto& ctx)
{
    const QList<long> empleados = empleado > 0 ? QList<long>() : empleadosDelRol(rol, ctx);
    return kv::inTransaction(kv::cnn(), [&] {
        if (empleado > 0) return borrarMovs(empleado, ini, fin, QStringLiteral("nButton2_Click"));
        if (ejecutar(kv::cnn(), QStringLiteral("DELETE FROM [CATALOGO DE ROLES DET] WHERE Rol_RolCve = ? AND Rol_Fecha BETWEEN ? AND ?"),
                     {rol, ini, fin}, kModulo, QStringLiteral("nButton2_Click"))
            < 0)
            return false;
        for (long emp : empleados)
            if (!borrarMovs(emp, ini, fin, QStringLiteral("nButton2_Click"))) return false;
        return true;
    });
}

namespace {

// The defaults are the answer when the employee has no row on or before the date: no rest days,
// shifts or hours.
struct FilaVigente {
    bool hay = false;
    bool enFecha = false;
    QString dia = kSinDescanso;
    QString turnos;
    QString horarios;
};

// Applies the reading rule in SQL: the latest row starting on or before d. The mask is normalised,
// so callers can change a weekday's position or compare it with kSinDescanso directly.
FilaVigente filaVigente(long empleado, const QDate& d)
{
    FilaVigente v;
    nRecordset rs = abrir(kv::cnn(),
                          QStringLiteral("SELECT Mov_FIni, Mov_Dia, Mov_Turnos, Mov_Horarios FROM [MOVIMIENTOS DESCANSOS] "
                                         "WHERE Mov_EmpCve = ? AND Mov_FIni <= ? ORDER BY Mov_FIni DESC LIMIT 1"),
                          {qlonglong(empleado), d}, kModulo, QStringLiteral("BorraMarcaVaciaEmpleado"));
    if (!rs.eof()) {
        v.hay = true;
        v.enFecha = rs.toDate(QStringLiteral("Mov_FIni")) == d;
        v.dia = normalizaMascara(rs.text(QStringLiteral("Mov_Dia")));
        v.turnos = rs.text(QStringLiteral("Mov_Turnos"));
        v.horarios = rs.text(QStringLiteral("Mov_Horarios"));
    }
    return v;
}

// Confines the change to one date with two rows. If "NNNNNSS" is in effect and Wednesday becomes
// rest, Wednesday gets "NNSNNSS" and Thursday gets "NNNNNSS" again; without the second row, every
// later Wednesday would be rest too.
bool fijarDescanso(long empleado, const QDate& d, bool descanso, const Contexto& ctx)
{
    if (empleado <= 0 || !d.isValid()) return false;
    const Firma f = firma(ctx);
    const FilaVigente hoy = filaVigente(empleado, d);
    // Must be read before anything is written: afterwards the new row on d would be the one in
    // effect on d + 1, and the original mask would be lost.
    const FilaVigente manana = filaVigente(empleado, d.addDays(1));
    return kv::inTransaction(kv::cnn(), [&] {
        QString m = hoy.dia;
        m[d.dayOfWeek() - 1] = descanso ? QLatin1Char('S') : QLatin1Char('N');
        if (!grabarMov(kv::cnn(), empleado, fila(d, m, false, ctx.turno), f, kModulo, QStringLiteral("xGrid_DblClick"))) return false;
        // A row starting on the next day already ends the effect of the one on d, so it is left as
        // it is.
        if (manana.enFecha) return true;
        // Restores the shifts and hours along with the mask, since the row on d carries ctx.turno
        // instead.
        return grabarMov(kv::cnn(), empleado, fila(d.addDays(1), manana.dia, false, manana.turnos, manana.horarios), f, kModulo,
                         QStringLiteral("xGrid_DblClick"));
    });
}

} // namespace

QString mascaraVigente(long empleado, const QDate& d, bool* filaEnFecha)
{
    const FilaVigente v = filaVigente(empleado, d);
    if (filaEnFecha) *filaEnFecha = v.enFecha;
    return v.dia;
}

// The new state comes from the mask read before writing. An empty result means failure and must
// not be taken for false, which means a work day.
std::optional<bool> alternarDescanso(long empleado, const QDate& d, const Contexto& ctx)
{
    const bool ahora = esDescanso(mascaraVigente(empleado, d), d);
    if (!fijarDescanso(empleado, d, !ahora, ctx)) return std::nullopt;
    return !ahora;
}

// Inside this function esDescanso is the parameter, the state the cell showed, and hides the
// function of the same name. Unlike alternarDescanso, it writes no row for the following day.
std::optional<bool> alternarDiaEmpleado(long empleado, const QDate& d, bool esDescanso, bool conTurno, const Contexto& ctx)
{
    if (empleado <= 0 || !d.isValid()) return std::nullopt;
    const Firma f = firma(ctx);
    const FilaVigente antes = filaVigente(empleado, d);
    const QString rutina = QStringLiteral("xGrid_DblClick");
    bool descanso = esDescanso;
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        // conTurno leads here even when the cell was already a work day, so its row on d is
        // replaced by one that carries the shift.
        if (esDescanso || conTurno) {
            descanso = false;
            if (!borrarMovs(empleado, d, d, rutina)) return false;
            return !conTurno || grabarMov(kv::cnn(), empleado, fila(d, kSinDescanso, false, ctx.turno), f, kModulo, rutina);
        }
        // The cell showed a work day, yet a row with marks starts on d, for example "NNNNNSS" on a
        // Monday. Nothing is written and the result stays false.
        if (antes.enFecha && antes.dia != kSinDescanso) {
            descanso = esDescanso; // a row with rest days starts here: it decides
            return true;
        }
        // Only an all-"N" row can be left on d at this point. Its shifts and hours were already
        // read into antes, so deleting it does not lose them for the new row.
        if (antes.enFecha && !borrarMovs(empleado, d, d, rutina)) return false;
        QString m = kSinDescanso;
        m[d.dayOfWeek() - 1] = QLatin1Char('S');
        descanso = true;
        // the shifts in effect go on: a day made a rest day does not clear the days after it
        return grabarMov(kv::cnn(), empleado, fila(d, m, false, antes.turnos, antes.horarios), f, kModulo, rutina);
    });
    if (!ok) return std::nullopt;
    return descanso;
}

bool comandoGenerar(const PeticionGenerar& p, const Contexto& ctx,
                    const std::function<bool(int rol, const QDate& ini)>& verificarProgramados)
{
    // toInt gives 0 for text that is not a number, so in this edition a blank field, "0" and "A1"
    // are all refused before any other check.
    if (ctx.edicion == Insta::kEdicionZeltamora && ctx.turno.trimmed().toInt() == 0) {
        kv::MsgBox(QStringLiteral("Debe indicar el horario de la programación."), kv::vbInformation);
        return false;
    }
    const bool modoRol = !p.modoEmpleado;
    if (modoRol ? p.rol <= 0 : p.empleado <= 0) {
        kv::MsgBox(modoRol ? QStringLiteral("No hay ningún rol selecionado ") : QStringLiteral("No hay ningún empleado selecionado "),
                   kv::vbInformation);
        return false;
    }
    if (!p.ini.isValid() || p.fin < p.ini) return false;
    // Employee mode counts only rows that start inside the range. A programme that began earlier
    // and is still in effect does not bring up the question.
    const bool existe = modoRol ? existeCalendario(p.rol, p.ini, p.fin) : existeProgramacion(p.empleado, p.ini, p.fin);
    if (existe) {
        const QString quien = modoRol ? QStringLiteral("rol") : QStringLiteral("empleado");
        if (kv::MsgBox(QStringLiteral("Ya existe una programación de descansos para este %1, ¿desea continuar y generar una nueva "
                                      "programación de descansos?")
                           .arg(quien),
                       kv::vbQuestion | kv::vbYesNo)
            != kv::vbYes)
            return false;
    }
    if (modoRol) {
        // Runs after the question and before the transaction opens, so cancelling in the dialog
        // leaves everything as it was. An empty function skips this step.
        if (verificarProgramados && verificarProgramados(p.rol, p.ini)) return false;
        return generarRol(p.rol, p.ini, p.fin, p.diasT, p.diasD, p.mascaraSemana, ctx);
    }
    // In employee mode a mask that is not blank wins over the cycle, and diasT and diasD are then
    // ignored. In rotation mode calendarioCiclo makes the same choice.
    if (!p.mascaraSemana.trimmed().isEmpty())
        return reprocesarRolesPorEmpleadoPorDia(p.empleado, p.ini, p.fin, p.mascaraSemana, ctx);
    return reprocesarRolesPorEmpleado(p.empleado, p.ini, p.fin, p.diasT, p.diasD, ctx);
}

bool comandoBorrar(int rol, long empleado, bool modoEmpleado, const QDate& ini, const QDate& fin, const Contexto& ctx,
                   const std::function<bool(int rol, const QDate& ini, long empleado)>& verificarProgramados)
{
    if (modoEmpleado ? empleado <= 0 : rol <= 0) {
        kv::MsgBox(modoEmpleado ? QStringLiteral("No hay ningún empleado selecionado ") : QStringLiteral("No hay ningún rol selecionado "),
                   kv::vbInformation);
        return false;
    }
    // borrarPrograma picks its mode by empleado > 0. An employee number left over from another
    // list would make it delete that employee's rows instead of the rotation's.
    if (!modoEmpleado) empleado = 0;
    if (kv::MsgBox(QStringLiteral("¿Borrar programación de turnos?"), kv::vbQuestion | kv::vbYesNo) != kv::vbYes) return false;
    if (verificarProgramados && verificarProgramados(rol, ini, empleado)) return false;
    return borrarPrograma(rol, empleado, ini, fin, ctx);
}

// ahora is left invalid, so each command run with this context takes its own time in firma rather
// than the time the context was built.
Contexto contextoSesion(const QString& turno)
{
    Contexto c;
    c.usuario = Usuario().USER_ID;
    c.edicion = Insta::swEmpresa;
    c.turno = turno;
    c.condicionSupervisor = Usuario().PermisosSupevisores();
    return c;
}

// Counts every assigned employee, including inactive ones and those the supervisor condition hides
// from the user. motivo is written only when the answer is true.
bool rolEnUso(int rol, QString* motivo)
{
    const long n = kv::cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NROLCVE = ?"), {rol}).toLongLong();
    if (n > 0) {
        if (motivo)
            *motivo = QStringLiteral("El rol de descansos está asignado a %1 empleado(s); no se puede borrar.").arg(n);
        return true;
    }
    return false;
}

} // namespace GeneraRoles
