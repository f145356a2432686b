/*
 * Maintains the list stored in [EMPLEADOS GENERA] through static methods and turns it into punches
 * through an instance that carries the log box, the random source and the counter. generar walks
 * the employees and, for each, the dates of the range. A day that qualifies is first emptied by
 * limpiaDia, in a transaction of its own, and then receives its entry and exit through
 * clsChecadas. A failure in the middle of a run therefore leaves the days before it already
 * rewritten.
 */
#include "maintenance/GeneraChecadas.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tBitacora.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/clsChecadas.h"

#include <QApplication>
#include <vector>

namespace kv::maintenance {

namespace {

const QString gen_kModulo = QStringLiteral("UT_GENALTAS");
// The process-log kind of a deleted punch-log row (the punch editor writes the same): INFO1 the
// row's kind, INFO2 its time, INFO4 the employee, INFO6 its processing date.
constexpr int gen_kBitacoraBorraChecada = 17;
// Entries after this time of day are late; at most one per 15 days is left so.
const QTime gen_kLimiteRetardo(9, 10);

// Turns both a missing date and the database's zero date into an invalid QDate, so callers need
// just isValid() to know whether there is a hire or termination date.
QDate gen_fecha(const nRecordset& rs, const QString& col)
{
    const QDate d = rs.toDate(col);
    return d.isValid() && d > Sql::zeroDate() ? d : QDate();
}

} // namespace

QList<GeneraChecadas::Fila> GeneraChecadas::cargar()
{
    QList<Fila> out;
    // The condition is spliced into the statement while its values are bound, so the employee
    // table has to keep the alias CE in the query.
    kv::FiltroEmpleados filtro(QStringLiteral("CE"));
    // A number the employee file does not hold is listed without a name: hidden, its row could
    // never be changed or deleted. The user's narrowing applies to the employees there are.
    const QString cond = filtro.condicion();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT EG.*, CE.NNOM, CE.NEMPFECB, CE.NEMPFECA FROM [EMPLEADOS GENERA] AS EG "
                                                  "LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = EG.NTRAB")
                                       + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE (CE.NTRAB IS NULL OR (") + cond + QStringLiteral("))"))
                                       + QStringLiteral(" ORDER BY EG.NTRAB"),
                                   filtro.valores(), {gen_kModulo, QStringLiteral("Form_Load")});
    // A query that fails gives an empty list, the same result as a table without rows.
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        Fila f;
        f.ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
        f.nombre = rs.text(QStringLiteral("NNOM"));
        f.entAntes = int(rs.toLong(QStringLiteral("ENTRADA_ANT")));
        f.entDespues = int(rs.toLong(QStringLiteral("ENTRADA_DESPUES")));
        f.entRet = int(rs.toLong(QStringLiteral("ENTRADA_RET")));
        f.salAntes = int(rs.toLong(QStringLiteral("SALIDA_ANTES")));
        f.salDespues = int(rs.toLong(QStringLiteral("SALIDA_DESPUES")));
        f.salRet = int(rs.toLong(QStringLiteral("SALIDA_RET")));
        f.alta = gen_fecha(rs, QStringLiteral("NEMPFECA"));
        f.baja = gen_fecha(rs, QStringLiteral("NEMPFECB"));
        out.append(f);
    }
    return out;
}

// Fills the name and both dates and leaves the number and the windows of f as they were; when it
// returns false, f is untouched.
bool GeneraChecadas::empleado(long ntrab, Fila* f)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NNOM, NEMPFECA, NEMPFECB FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                   {qlonglong(ntrab)}, {gen_kModulo, QStringLiteral("nGrid1_CellEditEnd")});
    if (!rs.ok() || rs.eof()) return false;
    f->nombre = rs.text(QStringLiteral("NNOM"));
    f->alta = gen_fecha(rs, QStringLiteral("NEMPFECA"));
    f->baja = gen_fecha(rs, QStringLiteral("NEMPFECB"));
    return true;
}

bool GeneraChecadas::guardar(const Fila& f, long guardado)
{
    // The row is found by its stored number and may receive another: with guardado 12 and f.ntrab
    // 15, row 12 becomes 15.
    const long n = kv::sql::ejecutar(QStringLiteral("UPDATE [EMPLEADOS GENERA] SET NTRAB = ?, ENTRADA_ANT = ?, ENTRADA_DESPUES = ?, "
                                                    "ENTRADA_RET = ?, SALIDA_ANTES = ?, SALIDA_DESPUES = ?, SALIDA_RET = ? WHERE NTRAB = ?"),
                                     {qlonglong(f.ntrab), f.entAntes, f.entDespues, f.entRet, f.salAntes, f.salDespues, f.salRet,
                                      qlonglong(guardado > 0 ? guardado : f.ntrab)},
                                     {gen_kModulo, QStringLiteral("nGrid1_RowEditEnd")});
    // Below 0 the statement failed and above 0 the row was updated. Exactly 0 means there was no
    // such row, and it goes on to the insertion.
    if (n != 0) return n > 0;
    tSqlMake m;
    m.Inicializa(QStringLiteral("EMPLEADOS GENERA"), tSqlMake::Insert);
    m.AddKey(QStringLiteral("NTRAB"), qlonglong(f.ntrab));
    m.Add(QStringLiteral("ENTRADA_ANT"), f.entAntes);
    m.Add(QStringLiteral("ENTRADA_DESPUES"), f.entDespues);
    m.Add(QStringLiteral("ENTRADA_RET"), f.entRet);
    m.Add(QStringLiteral("SALIDA_ANTES"), f.salAntes);
    m.Add(QStringLiteral("SALIDA_DESPUES"), f.salDespues);
    m.Add(QStringLiteral("SALIDA_RET"), f.salRet);
    return m.Execute() == 1;
}

bool GeneraChecadas::borrar(long ntrab)
{
    // Deleting a number that is not in the list counts as success, since just a negative result is
    // a failure.
    return kv::sql::ejecutar(QStringLiteral("DELETE FROM [EMPLEADOS GENERA] WHERE NTRAB = ?"), {qlonglong(ntrab)},
                             {gen_kModulo, QStringLiteral("nGrid1_Delete")})
           >= 0;
}

GeneraChecadas::GeneraChecadas(Globales::LogBox* log) : m_log(log)
{
    pitido = [] { QApplication::beep(); };
}

int GeneraChecadas::random1(int n)
{
    // bounded(n) gives 0 to n - 1, hence the 1 added below. An n of 0 or less has no range to draw
    // from and gives 1.
    if (n <= 0) return 1;
    QRandomGenerator& g = m_azar ? *m_azar : *QRandomGenerator::global();
    return int(g.bounded(n)) + 1;
}

// Empties one employee's day before new punches are placed. The deleted punches are read
// beforehand because the process log needs the kind and time of each.
bool GeneraChecadas::limpiaDia(long emp, const QDate& d)
{
    const kv::sql::Donde donde(gen_kModulo, QStringLiteral("nButton2_Click"));
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Aud_TipoMov, Aud_Hora FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_FECHAPROC = ")
                                       + Sql::sqlDate(d) + QStringLiteral(" AND AUD_EMPCVE = ?"),
                                   {qlonglong(emp)}, donde);
    if (!rs.ok()) return false;
    std::vector<std::pair<long, long>> borradas;
    for (; !rs.eof(); rs.moveNext())
        borradas.emplace_back(long(rs.toLong(QStringLiteral("Aud_TipoMov"))), long(rs.toLong(QStringLiteral("Aud_Hora"))));
    // Lets go of the cursor on the punch log before the transaction deletes from that table.
    rs = nRecordset();
    // The day's first entry and last exit, the raw punches and the trace of their deletion go
    // together.
    return kv::inTransaction(kv::cnn(), [&] {
        tSqlMake m;
        m.Inicializa(QStringLiteral("registro movimientos"), tSqlMake::Update);
        m.AddKey(QStringLiteral("REG_FCH"), d, true, tSqlMake::Date);
        m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(emp));
        m.Add(QStringLiteral("REG_entrada1"), 0);
        m.Add(QStringLiteral("REG_salida2"), 0);
        // A day without a row here updates nothing and is no failure; a negative result is.
        if (m.Execute() < 0) return false;
        if (borradas.empty()) return true;
        if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_FECHAPROC = ") + Sql::sqlDate(d)
                                  + QStringLiteral(" AND AUD_EMPCVE = ?"),
                              {qlonglong(emp)}, donde)
            < 0)
            return false;
        for (const auto& [tipo, hora] : borradas)
            if (!tBitacora().Grabar(Usuario().USER_ID, gen_kBitacoraBorraChecada, tipo, hora, 0, emp, 0, d)) return false;
        return true;
    });
}

bool GeneraChecadas::generar(const QList<Fila>& filas, const QDate& ini, const QDate& fin)
{
    m_colocadas = 0;
    if (!ini.isValid() || !fin.isValid() || fin < ini) {
        kv::MsgBox(QStringLiteral("Error en las fechas, favor de veriricar."), kv::vbInformation);
        return false;
    }
    clsChecadas checadas;
    checadas.Inicializa(m_log, 1);
    std::vector<bool> festivos;
    int cuantos = 0;
    RutinasAsistencia::LeerFestivos(festivos, ini, fin, cuantos);
    const Fila primera = filas.value(0);
    // The entry may fall up to 20 minutes past 09:00 whatever the list says; the other limits are
    // the first row's. An empty list gives a row of zeros here, and the loop below then has
    // nothing to do.
    const int e1 = primera.entAntes, e2 = 20, s1 = primera.salAntes, s2 = primera.salDespues;
    const auto coloca = [&](long emp, const QDateTime& t, int entSalida) {
        checadas.Inserta_Checada(emp, t, false, entSalida, QStringLiteral("0"), true, false, false, false, 0);
        if (checadas.UltimaColocada()) ++m_colocadas;
    };
    for (const Fila& f : filas) {
        if (f.ntrab <= 0) {
            if (pitido) pitido();
            continue;
        }
        QDateTime retardo; // the last entry left late
        for (QDate d = ini; d <= fin; d = d.addDays(1)) {
            // The first 15 days after hiring get no punches: hired on the 1st, the first day
            // considered is the 16th.
            if (f.alta.isValid() && d < f.alta.addDays(15)) continue;
            // The termination day itself is still generated; each later day of the range beeps and
            // is passed over.
            if (f.baja.isValid() && d > f.baja) {
                if (pitido) pitido();
                continue;
            }
            if (RutinasAsistencia::DiaSemana(d) > 5) continue;
            // Comes after the skips above, so those days keep their punches, and before the
            // holiday test, so a holiday ends up empty.
            if (!limpiaDia(f.ntrab, d)) return false;
            if (festivos[size_t(ini.daysTo(d))]) continue;

            // With e1 = 10 the base is 08:50; adding 1 to 30 minutes and 1 to 60 seconds gives
            // 08:51:01 to 09:21:00.
            QDateTime entrada(d, QTime(9, 0).addSecs(-60 * e1));
            if (e2 > 0) entrada = entrada.addSecs(60 * random1(e1 + e2)).addSecs(random1(60));
            if (entrada.time() > gen_kLimiteRetardo) {
                // A late entry stays when it is the employee's first in the run or falls more than
                // 15 days after the last one kept: late on the 1st, the next may be on the 17th.
                // Otherwise it moves back ten minutes, twice if needed: 09:21:00 becomes 09:11:00
                // and then 09:01:00.
                if (!retardo.isValid() || retardo.daysTo(entrada) > 15) {
                    retardo = entrada;
                } else {
                    entrada = entrada.addSecs(-600);
                    if (entrada.time() > gen_kLimiteRetardo) entrada = entrada.addSecs(-600);
                }
            }
            coloca(f.ntrab, entrada, 0);

            // With s1 = 10 and s2 = 20 the exit falls between 18:21:01 and 18:51:00; with s2 = 0
            // it is exactly 18:30 less s1 minutes.
            QDateTime salida(d, QTime(18, 30).addSecs(-60 * s1));
            if (s2 > 0) salida = salida.addSecs(60 * random1(s1 + s2)).addSecs(random1(60));
            coloca(f.ntrab, salida, 1);
            // About one day in ten gets a second exit, 1 to 60 seconds after the first.
            if (random1(10) == 5) coloca(f.ntrab, salida.addSecs(random1(60)), 1);
        }
    }
    kv::MsgBox(QStringLiteral("terminado"));
    return true;
}

} // namespace kv::maintenance
