/*
 * Moves, copies or generates one day row per employee in [REGISTRO MOVIMIENTOS], and can count
 * beforehand what such a run would do. ProcesarMovimientos and contar both walk the list through
 * empleado, which sends an employee with punches on the source day to copiar and the others, when
 * op.generar is set, to generarDia. The two share m_contando, which holds back writes and
 * messages, and m_sin, where the steps leave the reason an employee stays unchanged. A move is a
 * copy followed by BorraRelojMovs on the source day, so both must run inside the transaction
 * opened for that employee.
 */
#include "attendance/TraspasoMovimientos.h"

#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tBitacora.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/VentanaMasiva.h"

#include <QScopeGuard>

namespace TraspasoMovimientos {

namespace {

const QString kModTraspaso = QStringLiteral("PRO_TRAASISTENCIA");
// The order matters: BorraRelojMovs audits position k as type 11 + k, so REG_ENTRADA1 is 11,
// REG_SALIDA1 12, REG_ENTRADA2 13 and REG_SALIDA2 14. Reordering the names would change the audit
// types.
const char* const kTraPunches[] = {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2"};
const char* const kTraMarcas[] = {"Reg_esInc", "Reg_esPer", "Reg_esSan", "Reg_esVac", "Reg_esPar", "Reg_esPEsp", "Reg_Descanso", "Reg_PagVac"};

QString traFecha(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The run's notice for an employee whose destination day already holds punches.
QString avisoDestino(long empleado, const QDate& destino)
{
    return QStringLiteral("No se puede traspasar el empleado ") + QString::number(empleado) + QStringLiteral(" porque ya tiene movimientos el día ")
           + traFecha(destino) + QStringLiteral(".");
}

// A row whose four punch columns are all 0 counts as free, so a day row that merely exists does
// not block a copy.
bool traFilaConPunches(const nRecordset& rs)
{
    long s = 0;
    for (const char* c : kTraPunches) s += long(rs.toLong(QString::fromLatin1(c)));
    return s > 0;
}

} // namespace

// The reading and the rights check are RolMasiva's; here its rows are converted field by field.
// The previous content of lista is dropped even when the read fails.
bool leerCsv(const QString& archivo, QList<CapturaMasiva::Empleado>* lista, QStringList* rechazados,
             const kv::FiltroEmpleados::Derechos& derechos)
{
    QList<RolMasiva::Empleado> base;
    const bool ok = RolMasiva::leerCsv(archivo, &base, rechazados, derechos);
    lista->clear();
    for (const RolMasiva::Empleado& r : base) lista->append({r.ntrab, r.nombre, r.turno, r.ccto, r.dep, r.puesto});
    return ok;
}

// Empties the row but does not delete it. A day without a row is a success, since there is nothing
// to clear.
bool Proceso::BorraRelojMovs(long empleado, const QDate& fecha)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ? AND REG_EMPCVE = ?"),
                                   {fecha, qlonglong(empleado)}, {kModTraspaso, QStringLiteral("BorraRelojMovs")});
    if (!rs.ok()) return false;
    if (rs.eof()) return true;
    tSqlMake m(&kv::cnn());
    m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
    m.AddKey(QStringLiteral("REG_FCH"), fecha, true, tSqlMake::Date);
    m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(empleado));
    QList<int> tipos;
    for (int k = 0; k < 4; ++k) {
        // Punches already at 0 are neither written nor audited: a row with only REG_ENTRADA1 and
        // REG_SALIDA2 gives tipos 11 and 14.
        if (rs.toLong(QString::fromLatin1(kTraPunches[k])) <= 0) continue;
        m.Add(QString::fromLatin1(kTraPunches[k]), QVariant(0));
        tipos << 11 + k;
    }
    // The canteen marks are zeroed whether or not the row held punches, and without an audit row.
    for (const char* c : {"REG_COM1", "REG_COM2", "REG_COM3"}) m.Add(QString::fromLatin1(c), QVariant(0));
    // Taken once, so that the day row and its audit rows carry the same time.
    const QDateTime ahora = QDateTime::currentDateTime();
    m.Add(QStringLiteral("REG_MODIFICADO"), ahora, true, tSqlMake::DateTime);
    m.Add(QStringLiteral("REG_USUARIO"), qlonglong(Usuario().USER_ID));
    if (m.Execute() < 0) return false;
    // A failed audit row fails the whole clearing, although the update has already run; the
    // caller's transaction has to undo it.
    for (int t : tipos)
        if (!m_auditoria.Agregar(empleado, ahora, 0, t, 0, false, fecha, QStringLiteral("0"), QString())) return false;
    return true;
}

// Expects empleado to have found punches on op.origen, because src is read without testing for an
// empty result. A refused target returns true with rechazado set; false is kept for failed reads
// and writes, which stop the run.
bool Proceso::copiar(const CapturaMasiva::Empleado& e, const Opciones& op, bool& rechazado)
{
    nRecordset src = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ? AND REG_EMPCVE = ?"),
                                    {op.origen, qlonglong(e.ntrab)}, {kModTraspaso, QStringLiteral("ProcesarMovimientos")});
    if (!src.ok()) return false;
    nRecordset dst = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ? AND REG_EMPCVE = ?"),
                                    {op.destino, qlonglong(e.ntrab)}, {kModTraspaso, QStringLiteral("ProcesarMovimientos")});
    if (!dst.ok()) return false;
    const bool existe = !dst.eof();
    // Copying onto the same date also lands here: the source row is then its own target and holds
    // punches, so it needs op.reemplazar.
    if (existe && traFilaConPunches(dst) && !op.reemplazar) {
        rechazado = true;
        m_sin = Sin::Destino;
        if (m_contando) return true;
        kv::MsgBox(avisoDestino(e.ntrab, op.destino), kv::vbExclamation);
        return true;
    }
    // A count ends here, after the reads and the refusal test and before anything is written.
    if (m_contando) return true;
    tSqlMake m(&kv::cnn());
    m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), existe ? tSqlMake::Update : tSqlMake::Insert);
    m.AddKey(QStringLiteral("REG_FCH"), op.destino, true, tSqlMake::Date);
    m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(e.ntrab));
    m.Add(QStringLiteral("REG_FECHAENT"), op.destino, true, tSqlMake::Date);
    // Shift, cost centre and department come from the source row, not from the list entry e as in
    // generarDia. The user is copied too, and REG_MODIFICADO below, so the new row keeps the
    // source's authorship.
    for (const char* c : {"REG_TURNO", "REG_CCTO", "REG_DEPTO", "REG_ENTRADA1", "REG_ENTRADA2", "REG_SALIDA1", "REG_SALIDA2", "REG_COM1",
                          "REG_COM2", "REG_COM3", "REG_USUARIO"})
        m.Add(QString::fromLatin1(c), src.toLong(QString::fromLatin1(c)));
    // These are reset even in a target row that already exists, unlike the marks below.
    for (const char* c : {"REG_HESUPCVE", "REG_HEHORAS", "REG_CIMPORTE", "REG_MOTCVE", "Reg_PagarIncapacidad", "Reg_HEMotivo", "Reg_EsFestivo"})
        m.Add(QString::fromLatin1(c), QVariant(0));
    // A target row that exists keeps its absence marks and permit minutes.
    for (const char* c : kTraMarcas) m.Add(QString::fromLatin1(c), QVariant(0), false);
    for (const char* c : {"Reg_MinPer", "Reg_IniPer"}) m.Add(QString::fromLatin1(c), QVariant(src.toLong(QString::fromLatin1(c))), false);
    const QDateTime modificado = src.toDateTime(QStringLiteral("REG_MODIFICADO"));
    m.Add(QStringLiteral("REG_MODIFICADO"), modificado.isValid() ? modificado : QDateTime(Sql::zeroDate(), QTime(0, 0)), true,
          tSqlMake::DateTime);
    if (m.Execute() < 0) return false;
    // On the same date the copy is the source itself: clearing it would lose the punches.
    if (op.conservar || op.origen == op.destino) return true;
    // Runs after the copy has been written, and its result becomes the employee's: if clearing
    // fails, the copy must not stand either.
    return BorraRelojMovs(e.ntrab, op.origen);
}

// Builds the target row from the shift's timetable for that weekday. Returns true with generado
// still false when there is nothing to do, leaving the reason in m_sin.
bool Proceso::generarDia(const CapturaMasiva::Empleado& e, const Opciones& op, bool& generado)
{
    // The shift is that of the employee's latest row by date that has one, whichever day that is;
    // the list's shift serves when there is none.
    int turno = int(kv::sql::escalar(QStringLiteral("SELECT REG_TURNO FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_TURNO > 0 "
                                                    "ORDER BY REG_FCH DESC LIMIT 1"),
                                     {qlonglong(e.ntrab)}, {kModTraspaso, QStringLiteral("ProcesarMovimientos")}, 0)
                        .toLongLong());
    if (turno <= 0) turno = e.turno;
    const int dia = RutinasAsistencia::DiaSemana(op.destino);
    int v[4] = {0, 0, 0, 0}; // entry, exit, lunch exit, lunch return
    bool hay = false;
    for (int slot = 1; slot <= 4; ++slot) {
        // seg is counted in seconds from midnight, and QTime wraps after a day: 90000 would become
        // 01:00. One slot reported as missing ends the loop with hay false, which discards the
        // whole day, including slots already read.
        const int seg = m_horario.ObtenerHorario(dia, turno, slot, hay);
        if (!hay) break;
        const QTime t = QTime(0, 0).addSecs(seg);
        // A real midnight entry is stored as the engine stores one; a slot without time is 0.
        v[slot - 1] = slot == 1 ? RutinasAsistencia::codificaChecada(t) : RutinasAsistencia::Time2Int(t, 1);
        if (slot > 1 && v[slot - 1] == 1) v[slot - 1] = 0;
    }
    // A weekday the shift does not schedule has nothing to generate.
    if (!hay) {
        m_sin = Sin::SinHorario;
        return true;
    }
    nRecordset dst = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ?"),
                                    {qlonglong(e.ntrab), op.destino}, {kModTraspaso, QStringLiteral("ProcesarMovimientos")});
    if (!dst.ok()) return false;
    const bool existe = !dst.eof();
    // Here op.conservar decides and op.reemplazar is not consulted: an existing row, even one
    // without punches, stops the generation unless conservar is set, and is then updated.
    if (existe && !op.conservar) {
        m_sin = Sin::Registro;
        return true;
    }
    // The entry date can differ from the row's own day. A result later than the target is replaced
    // by the day before the target: for a target of the 10th, a computed 11th is stored as the
    // 9th.
    QDate fechaEnt = RutinasAsistencia::DiaDeregistroEntrada(m_horario, turno, QDateTime(op.destino, RutinasAsistencia::Int2Time(v[0], 2)));
    if (fechaEnt > op.destino) fechaEnt = op.destino.addDays(-1);
    tSqlMake m(&kv::cnn());
    m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), existe ? tSqlMake::Update : tSqlMake::Insert);
    m.AddKey(QStringLiteral("REG_FCH"), op.destino, true, tSqlMake::Date);
    m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(e.ntrab));
    m.Add(QStringLiteral("REG_TURNO"), turno);
    m.Add(QStringLiteral("REG_FECHAENT"), fechaEnt, true, tSqlMake::Date);
    m.Add(QStringLiteral("REG_CCTO"), e.ccto);
    m.Add(QStringLiteral("REG_DEPTO"), e.dep);
    m.Add(QStringLiteral("REG_ENTRADA1"), v[0]);
    // The slots do not follow the column order: slot 2, the final exit, goes to REG_SALIDA2, while
    // slots 3 and 4, the lunch exit and return, go to REG_SALIDA1 and REG_ENTRADA2.
    m.Add(QStringLiteral("REG_SALIDA2"), v[1]);
    m.Add(QStringLiteral("REG_SALIDA1"), v[2]);
    m.Add(QStringLiteral("REG_ENTRADA2"), v[3]);
    for (const char* c : {"REG_HESUPCVE", "REG_HEHORAS", "REG_COM1", "REG_COM2", "REG_COM3", "REG_CIMPORTE", "REG_USUARIO", "REG_MOTCVE",
                          "Reg_EsFestivo"})
        m.Add(QString::fromLatin1(c), QVariant(0));
    for (const char* c : kTraMarcas) m.Add(QString::fromLatin1(c), QVariant(0), false);
    // Added like the marks above, so an existing row keeps these four values; copiar overwrites
    // the last two with 0 instead.
    for (const char* c : {"Reg_MinPer", "Reg_IniPer", "Reg_HEMotivo", "Reg_PagarIncapacidad"}) m.Add(QString::fromLatin1(c), QVariant(0), false);
    m.Add(QStringLiteral("REG_MODIFICADO"), QDateTime(Sql::zeroDate(), QTime(0, 0)), true, tSqlMake::DateTime);
    // A count goes through the same steps and skips just the write, so generado means "would be
    // generated" there.
    if (!m_contando && m.Execute() < 0) return false;
    generado = true;
    return true;
}

// Chooses by punches, not by the row: a source row with four zeros is treated as a day without
// movements. The three flags are only set here, never reset, so the caller must pass them as
// false.
bool Proceso::empleado(const CapturaMasiva::Empleado& e, const Opciones& op, bool& rechazado, bool& copiado, bool& generado)
{
    const QVariant hay = kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE (REG_ENTRADA1 > 0 OR "
                                                         "REG_ENTRADA2 > 0 OR REG_SALIDA1 > 0 OR REG_SALIDA2 > 0) AND REG_FCH = ? "
                                                         "AND REG_EMPCVE = ?"),
                                          {op.origen, qlonglong(e.ntrab)}, {kModTraspaso, QStringLiteral("ProcesarMovimientos")});
    // COUNT always yields a row, so an invalid value means the query failed, not that there were
    // no punches.
    if (!hay.isValid()) return false;
    if (hay.toLongLong() > 0) {
        if (!copiar(e, op, rechazado)) return false;
        copiado = !rechazado;
        return true;
    }
    if (!op.generar) m_sin = Sin::SinOrigen;
    return !op.generar || generarDia(e, op, generado);
}

// Weighs each employee against the tables as they stand, so what the run itself would change for
// earlier entries is not seen. On a failed read it returns -1 before touching causas.
long Proceso::contar(const QList<CapturaMasiva::Empleado>& lista, const Opciones& op, QStringList* causas)
{
    m_contando = true;
    // Restores the flag on the early -1 return as well; left set, a later ProcesarMovimientos on
    // this object would write nothing.
    const auto fin = qScopeGuard([this] { m_contando = false; });
    long n = 0;
    QStringList destino;
    long sinOrigen = 0, registro = 0, sinHorario = 0;
    for (const CapturaMasiva::Empleado& e : lista) {
        if (e.ntrab == 0) break; // an empty row ends the list
        bool rechazado = false, generado = false, copiado = false;
        // Reset per employee, otherwise the previous one's cause would be counted again.
        m_sin = Sin::Nada;
        if (!empleado(e, op, rechazado, copiado, generado)) return -1;
        if (copiado || generado) {
            ++n;
            continue;
        }
        switch (m_sin) {
        case Sin::Destino: destino << avisoDestino(e.ntrab, op.destino); break;
        case Sin::SinOrigen: ++sinOrigen; break;
        case Sin::Registro: ++registro; break;
        case Sin::SinHorario: ++sinHorario; break;
        case Sin::Nada: break;
        }
    }
    // Refused targets are listed one by one, with the text the run would show; the other causes
    // become one line each with their number of employees.
    if (causas) {
        *causas << destino;
        if (sinOrigen > 0)
            *causas << kv::masiva::causaEmpleados(QStringLiteral("Sin movimientos el día %1 (Fecha entrada)").arg(traFecha(op.origen)), sinOrigen);
        if (registro > 0)
            *causas << kv::masiva::causaEmpleados(QStringLiteral("Ya tienen registro el día %1 (Fecha de salida) y no se marcó \"NO borrar "
                                                                 "movimiento de entrada\"")
                                                      .arg(traFecha(op.destino)),
                                                  registro);
        if (sinHorario > 0)
            *causas << kv::masiva::causaEmpleados(QStringLiteral("Su turno no tiene horario el día %1 (Fecha de salida)").arg(traFecha(op.destino)),
                                                  sinHorario);
    }
    return n;
}

// Stops at the first failure or when avance returns false, which is asked before each entry.
// Employees finished earlier stay transferred, so r can hold counts together with ok false or
// cancelado true.
Resultado Proceso::ProcesarMovimientos(const QList<CapturaMasiva::Empleado>& lista, const Opciones& op, const CapturaMasiva::Avance& avance)
{
    Resultado r;
    const int n = int(lista.size());
    for (int i = 0; i < n; ++i) {
        const CapturaMasiva::Empleado& e = lista[i];
        if (avance && !avance(i + 1, n)) {
            r.cancelado = true;
            break;
        }
        if (e.ntrab == 0) break; // an empty row ends the list
        bool rechazado = false, generado = false, copiado = false;
        const bool ok = kv::inTransaction(kv::cnn(), [&] { return empleado(e, op, rechazado, copiado, generado); });
        if (!ok) {
            r.ok = false;
            break;
        }
        // Counted once the transaction has succeeded. An employee with no source punches and
        // nothing generated adds to none of the three.
        r.copiados += copiado ? 1 : 0;
        r.generados += generado ? 1 : 0;
        r.rechazados += rechazado ? 1 : 0;
    }
    // Logged after a cancelled or failed run too, since the loop is left by break rather than by
    // return.
    tBitacora().Grabar(Usuario().USER_ID, 10, 0, 0, 0, 0, 0);
    return r;
}

} // namespace TraspasoMovimientos
