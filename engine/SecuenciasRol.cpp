/*
 * Turns a cycle of work and rest days, or a fixed weekly mask, into change records of [MOVIMIENTOS
 * DESCANSOS] and replaces an employee's records from a date on. filasSecuencia computes the rows
 * of a cycle, and both kinds of programming go through escribir, which deletes and inserts in one
 * transaction. Each cycle row also stores the cycle as a fixed-width text; continuidadEmpleado
 * reads that text back to prolong the cycle into later years, so textoSecuencia and the positions
 * read there must change together.
 */
#include "engine/SecuenciasRol.h"

#include "core/Db.h"
#include "core/MsgBox.h"

namespace SecuenciasRol {

using GeneraRoles::kSinDescanso;
using GeneraRoles::marcaDia;
using GeneraRoles::tieneDescanso;
using kv::descansos::abrir;
using kv::descansos::ejecutar;
using kv::descansos::Firma;
using kv::descansos::MovDescanso;

namespace {

const QString kModulo = QStringLiteral("VAR_GENROLESEMP");

// Lists may be shorter than seven entries; a missing one reads as empty. Only the upper bound is
// checked, so i must not be negative.
QString entrada(const QStringList& l, int i)
{
    return i < l.size() ? l.at(i) : QString();
}

// Always yields three characters for a non-negative number: 7 gives "007" and 1234 loses its first
// digit and gives "234". The fixed width is what allows the sequence text to be cut by position.
QString pad3(long n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')).right(3);
}

// Leading number of a text ("12NNN" -> 12, "" -> 0).
long numero(const QString& s)
{
    long n = 0;
    for (QChar c : s.trimmed()) {
        if (!c.isDigit()) break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

// The numeric value of all digits of a text.
long digitos(const QString& s)
{
    // Unlike numero this skips other characters instead of stopping at them, so "S005002" gives
    // 5002 where numero gives 0. The sequence text begins with S, so reading it needs this
    // version.
    long n = 0;
    for (QChar c : s)
        if (c.isDigit()) n = n * 10 + c.digitValue();
    return n;
}

// docto is left unset; the weekly mask routine fills it in afterwards. cierre is set on the rows
// that return the employee to no rest days right after a rest.
MovDescanso fila(const QDate& d, const QString& dia, const QString& turnos, const QString& horarios, const QString& sec,
                 bool cierre = false)
{
    MovDescanso m;
    m.fini = d;
    m.dia = dia;
    m.turnos = turnos;
    m.horarios = horarios;
    m.secuencia = sec;
    m.cierre = cierre;
    return m;
}

// Deletes all rows of the employee from desde on before inserting, so the new rows cannot collide
// with old ones on the key of employee and date. An empty list therefore still wipes the
// programming from that date, and callers must check their dates first.
bool escribir(long empleado, const QDate& desde, const MovDescansos& filas, const Opciones& o, const QString& rutina)
{
    // Taken once, so all rows of a run carry the same user and time.
    const Firma f{o.usuario, o.ahora.isValid() ? o.ahora : QDateTime::currentDateTime()};
    return kv::inTransaction(kv::cnn(), [&] {
        // Only a negative result counts as failure; deleting no rows is normal for an employee
        // without programming.
        if (ejecutar(kv::cnn(), QStringLiteral("DELETE FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? AND Mov_FIni >= ?"),
                     {qlonglong(empleado), desde}, kModulo, rutina)
            < 0)
            return false;
        for (const MovDescanso& m : filas)
            if (!kv::descansos::grabarMov(kv::cnn(), empleado, m, f, kModulo, rutina)) return false;
        return true;
    });
}

} // namespace

// Writes exactly seven fields, each closed by a bar, so an empty list gives seven bars and entries
// beyond the seventh are dropped.
QString movHorarios(const QStringList& horarios)
{
    QString s;
    for (int i = 0; i < 7; ++i) s += entrada(horarios, i) + QLatin1Char('|');
    return s;
}

// With turnoEnDesc the list is not one shift per weekday: entry 0 is the first shift, entry 1 the
// worked days before the change and entry 2 the second shift. Only the shift in force is then
// stored, without bars.
QString movTurnos(const QStringList& turnos, bool turnoEnDesc)
{
    if (turnoEnDesc) return entrada(turnos, 0);
    QString s;
    for (int i = 0; i < 7; ++i) s += entrada(turnos, i) + QLatin1Char('|');
    return s;
}

// Layout: S, then five three-digit fields for work days, rest days, first shift, days before the
// change and second shift. Five days on, two off, changing from shift 1 to 2 after 3 days gives
// "S005002001003002". Without turnoEnDesc the last three fields are zeros.
QString textoSecuencia(int diasT, int diasD, const QStringList& turnos, bool turnoEnDesc)
{
    QString s = QStringLiteral("S") + pad3(diasT) + pad3(diasD);
    const QString t1 = entrada(turnos, 0), t3 = entrada(turnos, 2);
    if (!turnoEnDesc) return s + QStringLiteral("000000000");
    if (t1 != t3) return s + pad3(numero(t1)) + pad3(numero(entrada(turnos, 1))) + pad3(numero(t3));
    return s + pad3(numero(t1)) + QStringLiteral("000000");
}

// Returns the later of the year's last day and topeFecRol; an invalid or earlier limit has no
// effect.
QDate finSecuencia(int anioTrabajo, const QDate& topeFecRol)
{
    QDate e(anioTrabajo, 12, 31);
    if (topeFecRol.isValid() && topeFecRol > e) e = topeFecRol;
    return e;
}

// s is the rest day just before the first work day. With 5 and 2, work runs from s+1 to s+5 and
// rest covers s+6 and s+7, giving a row at s+6 with both weekdays marked and a closing row at s+8.
// A row stays in effect until the next one, so nothing is written for the days between.
MovDescansos filasSecuencia(int diasT, int diasD, const QDate& s, const QDate& e, const QStringList& horarios,
                            const QStringList& turnos, bool turnoEnDesc)
{
    MovDescansos filas;
    if (!s.isValid() || !e.isValid()) return filas;
    const QString hor = movHorarios(horarios);
    const QString tur = movTurnos(turnos, turnoEnDesc);
    const QString sec = textoSecuencia(diasT, diasD, turnos, turnoEnDesc);
    const QString t2 = entrada(turnos, 2);
    const int c = int(numero(entrada(turnos, 1)));
    // The change needs two different shift texts and a second shift above zero.
    const bool cambio = turnoEnDesc && entrada(turnos, 0) != t2 && numero(t2) > 0;

    if (diasT > 0) {
        filas << fila(s, marcaDia(kSinDescanso, s), tur, hor, sec) << fila(s.addDays(1), kSinDescanso, tur, hor, sec, true);
        // With c = 3 the first three work days keep the first shift and the second applies from
        // the fourth, until the row of the next rest block restores the first.
        if (cambio) filas << fila(s.addDays(1 + c), kSinDescanso, t2, hor, sec);
    }
    int cuenta = 0, descansos = 0;
    bool descansando = false;
    QDate primero, ultimo;
    QString m = kSinDescanso;
    for (QDate d = s.addDays(1); d <= e; d = d.addDays(1)) {
        // cuenta numbers the days since the work block began; once past diasT, descansos numbers
        // the rest days.
        if (++cuenta > diasT) {
            if (!primero.isValid()) primero = d;
            if (++descansos > diasD) {
                descansando = false;
                // Restarts at 1, not 0, because d itself is already the first work day of the new
                // block.
                cuenta = 1;
                descansos = 0;
            } else {
                descansando = true;
            }
        }
        if (descansando) {
            m = marcaDia(m, d);
            ultimo = d;
            continue;
        }
        // The block is written on the first work day after it, when its mask is complete.
        if (tieneDescanso(m)) {
            filas << fila(primero, m, tur, hor, sec) << fila(d, kSinDescanso, tur, hor, sec, true);
            if (cambio) filas << fila(d.addDays(c), kSinDescanso, t2, hor, sec);
            m = kSinDescanso;
        }
        // With diasD 0 primero gets set although no rest follows; clearing it on each work day
        // keeps a later block from starting at an old date.
        primero = QDate();
    }
    // A block cut off by the end closes after its last rest day.
    if (tieneDescanso(m)) filas << fila(primero, m, tur, hor, sec) << fila(ultimo.addDays(1), kSinDescanso, tur, hor, sec, true);
    return filas;
}

// Counts the same rows that escribir would delete, so true means that generating from this date
// replaces something.
bool hayProgramacionDesde(long empleado, const QDate& desde)
{
    return kv::cnn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? AND Mov_FIni >= ?"),
                       {qlonglong(empleado), desde})
               .toLongLong()
        > 0;
}

// Writes a single row that holds indefinitely, as later ones are deleted. It has no sequence text,
// so continuidadEmpleado gives up when it meets such a row with a rest day.
bool ReprocesarRolesPorempleadoPorDia(long empleado, const QDate& s, const QString& mascara, const QStringList& horarios,
                                      const QStringList& turnos, const QString& docto, const Opciones& o)
{
    if (empleado <= 0 || !s.isValid()) return false;
    MovDescanso m = fila(s, GeneraRoles::normalizaMascara(mascara), movTurnos(turnos, o.turnoEnDesc), movHorarios(horarios),
                         QString());
    m.docto = docto;
    return escribir(empleado, s, {m}, o, QStringLiteral("ReprocesarRolesPorempleadoPorDia"));
}

// Refuses an end before the start, since escribir would otherwise delete the existing rows first.
bool ReprocesarRolesPorempleado(int diasT, int diasD, long empleado, const QStringList& horarios, const QStringList& turnos,
                                const QDate& s, const QDate& e, const Opciones& o)
{
    if (empleado <= 0 || !s.isValid() || e < s) return false;
    return escribir(empleado, s, filasSecuencia(diasT, diasD, s, e, horarios, turnos, o.turnoEnDesc), o,
                    QStringLiteral("ReprocesarRolesPorempleado"));
}

// A blank mask selects the cycle up to e; otherwise the weekly mask is written and diasT, diasD
// and e are not used. docto is stored only with the mask.
bool generarRolSecuencia(long empleado, const QDate& s, const QDate& e, int diasT, int diasD, const QString& mascara,
                         const QStringList& horarios, const QStringList& turnos, const QString& docto, const Opciones& o)
{
    if (empleado <= 0 || !s.isValid()) return false;
    if (hayProgramacionDesde(empleado, s)
        && kv::MsgBox(QStringLiteral("Ya existe una programación de descansos para este empleado, ¿desea continuar y generar una "
                                     "nueva programación de descansos?"),
                      kv::vbQuestion | kv::vbYesNo)
            != kv::vbYes)
        return false;
    const bool ok = mascara.trimmed().isEmpty()
        ? ReprocesarRolesPorempleado(diasT, diasD, empleado, horarios, turnos, s, e, o)
        : ReprocesarRolesPorempleadoPorDia(empleado, s, mascara, horarios, turnos, docto, o);
    if (ok) kv::MsgBox(QStringLiteral("Generación terminada."), kv::vbInformation);
    return ok;
}

bool continuidadEmpleado(long empleado, int anioTrabajo, const QDate& fechaFin, bool unEmpleado, const Opciones& o)
{
    // Together with the query's limit this ensures that the new end lies after every row read
    // below.
    if (!fechaFin.isValid() || fechaFin.year() <= anioTrabajo) {
        kv::MsgBox(QStringLiteral("La fecha fin de continuidad debe ser mayor al año actual."), kv::vbExclamation);
        return false;
    }
    struct Fila {
        QDate fini;
        QString dia;
        QString sec;
    };
    QList<Fila> filas;
    {
        // Newest first, and copied to a list so that the recordset is gone before the same table
        // is rewritten.
        nRecordset rs = abrir(kv::cnn(),
                              QStringLiteral("SELECT Mov_FIni, Mov_Dia, Mov_Secuencia FROM [MOVIMIENTOS DESCANSOS] WHERE Mov_EmpCve = ? "
                                             "AND Mov_FIni < ? ORDER BY Mov_FIni DESC"),
                              {qlonglong(empleado), QDate(anioTrabajo + 1, 1, 1)}, kModulo, QStringLiteral("nButton3_Click"));
        if (!rs.ok()) return false;
        for (; !rs.eof(); rs.moveNext())
            filas.append({rs.toDate(QStringLiteral("Mov_FIni")), rs.text(QStringLiteral("Mov_Dia")),
                          rs.text(QStringLiteral("Mov_Secuencia"))});
    }
    const Fila* siguiente = nullptr;
    QString sec;
    for (const Fila& f : filas) {
        if (tieneDescanso(f.dia)) {
            if (digitos(f.sec) <= 0) return false; // the newest rest row was not written by a sequence
            sec = f.sec;
            const long r = digitos(f.sec.mid(4, 3));
            // siguiente is the row that follows f in time, so the distance is the length of the
            // rest block. With r = 2, a block cut to one day by the year's end gives 1 and the
            // search goes on to the previous block; a full one gives 2 and stops, leaving
            // siguiente on the first work day after it.
            if (siguiente && f.fini.daysTo(siguiente->fini) >= r) break;
        }
        siguiente = &f;
    }
    if (sec.isEmpty() || !siguiente) {
        if (unEmpleado) kv::MsgBox(QStringLiteral("No se encontró la secuencia de la última programación."), kv::vbExclamation);
        return false;
    }
    const int w = int(digitos(sec.mid(1, 3))), r = int(digitos(sec.mid(4, 3)));
    const long t1 = digitos(sec.mid(7, 3)), c = digitos(sec.mid(10, 3)), t2 = digitos(sec.mid(13, 3));
    QStringList turnos(7);
    turnos[0] = QString::number(t1);
    // The second shift is restored only if the change falls inside the work days; otherwise its
    // entries stay empty and filasSecuencia writes no change rows.
    if (o.turnoEnDesc && t1 > 0 && c < w && t2 > 0) {
        turnos[1] = QString::number(c);
        turnos[2] = QString::number(t2);
    }
    // Restarts on the last rest day of that block, which filasSecuencia expects as s. Schedules
    // are passed empty, so they are not carried over.
    return ReprocesarRolesPorempleado(w, r, empleado, QStringList(7), turnos, siguiente->fini.addDays(-1), fechaFin, o);
}

// Each employee is written in a separate transaction and the individual results are ignored, so
// true means that the run was confirmed, not that every employee was extended.
bool generarContinuidad(const QList<long>& empleados, int anioTrabajo, const QDate& fechaFin, bool unEmpleado,
                        const Opciones& o)
{
    if (kv::MsgBox(QStringLiteral("¿Está seguro de generar continuidad de descansos a todos los empleados de la lista?"),
                   kv::vbQuestion | kv::vbYesNo | kv::vbDefaultButton2)
        != kv::vbYes)
        return false;
    for (long e : empleados) continuidadEmpleado(e, anioTrabajo, fechaFin, unEmpleado, o);
    kv::MsgBox(QStringLiteral("Generación terminada."), kv::vbInformation);
    return true;
}

} // namespace SecuenciasRol
