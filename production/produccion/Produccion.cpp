/*
 * Stores one captured production row and reads ranges of them back, one employee at a time.
 * TbProduccion::Agregar turns the object's fields into a keyed insert or update and leaves in
 * escrito whether a row was really written. cProduccion needs its calls in order: CargarProduccion
 * fills m_filas, Filtrar_Empleado narrows it to one employee, and MoveNext copies row after row
 * into the public fields until Inicializa puts the zero date there, which ends the walk.
 */
#include "production/produccion/Produccion.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"

#include <QDateTime>
#include <algorithm>

namespace kv::production {

void TbProduccion::limpiar()
{
    // Assigning a fresh object also resets escrito and the date, so the category has to be carried
    // across by hand.
    const int cat = CP_CAT;
    *this = TbProduccion();
    CP_CAT = cat;
}

bool TbProduccion::Agregar(bool esUpdate, bool modificado)
{
    // Cleared before the early returns, so a true result with escrito still false means the row
    // was skipped.
    escrito = false;
    const int usuario = Usuario().USER_ID;
    // A row the user did not touch and that belongs to another supervisor stays as it is.
    if (!modificado && CP_SUPERVISOR != usuario) return true;
    // Only an insert can repeat another supervisor's work. If that row holds 8 units for centre 3,
    // department 12 and this one says the same, nothing is inserted and the result is true.
    if (!esUpdate) {
        nRecordset rs = sql::abrir(
            QStringLiteral("SELECT CP_UNI1, CP_CC1, CP_DP1 FROM [CAPTURA DE PRODUCCION] WHERE CP_FECHA = ? AND CP_EMPCVE = ? "
                           "AND CP_SUPERVISOR <> ?"),
            {Sql::fechaParam(CP_FECHA), qlonglong(CP_EMPCVE), usuario},
            sql::Donde(QStringLiteral("TbProduccion"), QStringLiteral("Agregar")));
        if (!rs.ok()) return false;
        // Another supervisor already recorded the same line 1 for this employee and day.
        if (!rs.eof() && rs.toDouble(QStringLiteral("CP_UNI1")) == CP_UNI1 && rs.toLong(QStringLiteral("CP_CC1")) == CP_CCTO1
            && rs.toLong(QStringLiteral("CP_DP1")) == CP_DEPTO1)
            return true;
    }
    tSqlMake m(&kv::cnn());
    m.Inicializa(QStringLiteral("[CAPTURA DE PRODUCCION]"), esUpdate ? tSqlMake::Update : tSqlMake::Insert);
    // Supervisor, both consecutives and the day identify the row. The employee is an ordinary
    // value, so an update can put a different employee on the same line.
    m.AddKey(QStringLiteral("CP_Supervisor"), int(CP_SUPERVISOR), true, tSqlMake::Integer);
    m.AddKey(QStringLiteral("CP_Consec1"), qlonglong(CP_CONSEC1), true, tSqlMake::Long);
    m.AddKey(QStringLiteral("CP_Consec2"), qlonglong(CP_CONSEC2), true, tSqlMake::Long);
    m.AddKey(QStringLiteral("CP_Fecha"), CP_FECHA, true, tSqlMake::Date);
    m.Add(QStringLiteral("CP_EMPCVE"), qlonglong(CP_EMPCVE), true, tSqlMake::Long);
    m.Add(QStringLiteral("CP_Uni1"), CP_UNI1, true, tSqlMake::Double);
    m.Add(QStringLiteral("CP_Cc1"), int(CP_CCTO1), true, tSqlMake::Integer);
    m.Add(QStringLiteral("CP_Dp1"), int(CP_DEPTO1), true, tSqlMake::Integer);
    m.Add(QStringLiteral("CP_Uni2"), CP_UNI2, true, tSqlMake::Double);
    m.Add(QStringLiteral("CP_Cc2"), int(CP_CCTO2), true, tSqlMake::Integer);
    m.Add(QStringLiteral("CP_Dp2"), int(CP_DEPTO2), true, tSqlMake::Integer);
    m.Add(QStringLiteral("CP_Modificado"), modificado, true, tSqlMake::Boolean);
    m.Add(QStringLiteral("CP_Cat"), CP_CAT, true, tSqlMake::Integer);
    m.Add(QStringLiteral("CP_Turno"), CP_TURNO, true, tSqlMake::Integer);
    // The signed-in user goes here while CP_Supervisor keeps the row's owner, so editing another
    // supervisor's row does not move it.
    m.Add(QStringLiteral("CP_Usuario"), usuario, true, tSqlMake::Integer);
    m.Add(QStringLiteral("CP_FechaMod"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
    // A clash or a missing key is the caller's cue to renumber: no message, no audit row.
    escrito = m.Run() > 0;
    return escrito;
}

bool cProduccion::CargarProduccion(const QDate& inicio, const QDate& fin)
{
    m_filas.clear();
    // The old range must go with the old rows, or MoveNext could index past the end of m_filas.
    m_desde = m_hasta = m_pos = 0;
    nRecordset rs = sql::abrir(QStringLiteral("SELECT CP_EMPCVE, CP_FECHA, CP_UNI1, CP_CC1, CP_DP1, CP_CAT, CP_UNI2, CP_CC2, CP_DP2 "
                                              "FROM [CAPTURA DE PRODUCCION] WHERE CP_FECHA BETWEEN ? AND ? "
                                              "ORDER BY CP_EMPCVE, CP_FECHA"),
                               {Sql::fechaParam(inicio), Sql::fechaParam(fin)},
                               sql::Donde(QStringLiteral("cProduccion"), QStringLiteral("CargarProduccion")));
    if (!rs.ok()) return false;
    const QString fecha = QStringLiteral("CP_FECHA");
    for (; !rs.eof(); rs.moveNext()) {
        Fila f;
        // Values are read by position, so these indexes must follow the SELECT list.
        f.emp = qint32(rs.value(0).toLongLong());
        f.fecha = rs.toDate(fecha);
        f.uni1 = rs.value(2).toDouble();
        f.cc1 = qint16(rs.value(3).toInt());
        f.dp1 = qint16(rs.value(4).toInt());
        f.cat = rs.value(5).toInt();
        f.uni2 = rs.value(6).toDouble();
        f.cc2 = qint16(rs.value(7).toInt());
        f.dp2 = qint16(rs.value(8).toInt());
        m_filas.push_back(f);
    }
    Inicializa();
    return true;
}

void cProduccion::Filtrar_Empleado(long empleado)
{
    // The rows are ordered by employee: a binary search serves the employees in any order, and
    // the employee's entries are the range found, read in place.
    const auto menor = [](const Fila& f, long e) { return f.emp < e; };
    // upper_bound passes the value first and lower_bound passes it second, hence two comparators.
    const auto mayor = [](long e, const Fila& f) { return e < f.emp; };
    const auto desde = std::lower_bound(m_filas.begin(), m_filas.end(), empleado, menor);
    // With rows for employees 5, 7, 7, 9, asking for 7 gives the range 1 to 3. Asking for 8 gives
    // 3 to 3, and MoveNext then clears the fields.
    m_desde = m_pos = size_t(desde - m_filas.begin());
    m_hasta = size_t(std::upper_bound(desde, m_filas.end(), empleado, mayor) - m_filas.begin());
    MoveNext();
}

void cProduccion::MoveNext()
{
    // m_pos stays put at the end, so further calls just clear the fields again.
    if (m_pos >= m_hasta) {
        Inicializa();
        return;
    }
    const Fila& f = m_filas[m_pos++];
    Fecha = f.fecha;
    Uni1 = f.uni1;
    Cencos1 = f.cc1;
    Depto1 = f.dp1;
    Uni2 = f.uni2;
    Cencos2 = f.cc2;
    Depto2 = f.dp2;
    Categoria = f.cat;
}

void cProduccion::Inicializa()
{
    Fecha = zeroFecha();
    Uni1 = Uni2 = 0;
    Cencos1 = Depto1 = Cencos2 = Depto2 = Categoria = 0;
}

} // namespace kv::production
