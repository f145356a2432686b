/*
 * Finds the day rows and incidences that a selection reaches, counts them for the preview, and
 * clears or deletes them employee by employee. Vista and Borrar both get their rows from bmFilas,
 * which keeps the two in agreement as long as the selection and the data stay the same. Borrar
 * gathers the rows of the ticked kinds before it writes, then runs one transaction per employee,
 * in which punches and canteen counters also leave audit rows through BmAuditoria. Incidences go
 * through a replaceable delete function.
 */
#include "attendance/BorradoMasivo.h"

#include "attendance/Incidencias.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"

#include <QHash>
#include <QSet>
#include <map>

namespace BorradoMasivo {

namespace {

const QString kModBorrado = QStringLiteral("PRO_BORRADOSMASIVOS");
const char* const kBmPunches[] = {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2"};
const char* const kBmComidas[] = {"REG_COM1", "REG_COM2", "REG_COM3"};

// Holds the installed delete function for the whole process; it is empty until setBorraIncidencia
// stores one, and Borrar takes empty to mean the default.
BorraIncidencia& bmBorraIncidencia()
{
    static BorraIncidencia f;
    return f;
}

// One matching row: its employee, date, incidence number and the values the deletion clears.
struct Fila {
    long emp = 0;
    QDate fecha;
    int reg = 0;
    // For punches, the four values in the order of kBmPunches; for canteen, three counters in the
    // order of kBmComidas and a 0. The other two kinds leave it at zeros.
    int v[4] = {0, 0, 0, 0};
};

// Columns each box narrows for a kind; empty where the box does not apply.
QString bmColumna(int tipo, int caja)
{
    // Indexed by the box number, in step with Seleccion::stxt. Day rows are matched by the cost
    // centre and department stored on that day, incidences by those in the employee catalogue: box
    // 1 gives REG_CCTO for punches but NCCTO for incidences. An employee who changed centre can
    // therefore be reached by one kind and not by the other.
    static const char* const dia[] = {"NNOMI", "REG_CCTO", "REG_DEPTO", "NTRAB", "NCL", "REG_TURNO", "NPUESTO_NO"};
    static const char* const emp[] = {"NNOMI", "NCCTO", "NDEP", "NTRAB", "NCL", "", "NPUESTO_NO"};
    if (caja == 5 && tipo != Reloj) return QString();
    return QString::fromLatin1(tipo == Incidencias ? emp[caja] : dia[caja]);
}

// The rows of a kind that the selection and the user's rights reach; ok false when a
// selection text was refused or the read failed.
QList<Fila> bmFilas(int tipo, Seleccion& sel, const kv::FiltroEmpleados::Derechos& derechos, bool& ok)
{
    static const char* const cajas[] = {"Nómina", "Centro de costo", "Departamento", "No de empleado", "Clase laboral", "Turno del mov.",
                                        "Puesto"};
    // Stays false until the whole read is done, so each early return reports a failure and not an
    // empty result.
    ok = false;
    kv::FiltroEmpleados filtro(QString(), derechos);
    for (int i = 0; i < 7; ++i) {
        const QString col = bmColumna(tipo, i);
        if (col.isEmpty()) continue;
        if (!filtro.seleccion(col, sel.stxt[i], QString::fromUtf8(cajas[i]))) {
            kv::MsgBox(filtro.error(), kv::vbExclamation);
            return {};
        }
    }
    QString sql;
    QVariantList vals;
    if (tipo == Incidencias) {
        sql = QStringLiteral("SELECT RI.INC_EMPCVE AS EMP, RI.INC_FECHA AS FECHA, RI.INC_REG AS REG, CE.NCCTO, CE.NDEP "
                             "FROM [REGISTRO INCIDENCIAS] AS RI INNER JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = RI.INC_EMPCVE WHERE ");
        if (sel.ini == sel.fin) {
            sql += QStringLiteral("RI.INC_FECHA = ?");
            vals << sel.ini;
        } else {
            sql += QStringLiteral("RI.INC_FECHA BETWEEN ? AND ?");
            vals << sel.ini << sel.fin;
        }
        sql += QStringLiteral(" AND (RI.INC_CONCVE > 0)");
    } else {
        sql = QStringLiteral("SELECT RM.REG_EMPCVE AS EMP, RM.REG_FCH AS FECHA, 0 AS REG, ");
        if (tipo == Reloj) sql += QStringLiteral("RM.REG_ENTRADA1 AS V1, RM.REG_SALIDA1 AS V2, RM.REG_ENTRADA2 AS V3, RM.REG_SALIDA2 AS V4, ");
        if (tipo == Comedor) sql += QStringLiteral("RM.REG_COM1 AS V1, RM.REG_COM2 AS V2, RM.REG_COM3 AS V3, 0 AS V4, ");
        sql += QStringLiteral("CE.NCCTO, CE.NDEP FROM [REGISTRO MOVIMIENTOS] AS RM INNER JOIN [CATALOGO EMPLEADOS] AS CE "
                              "ON CE.NTRAB = RM.REG_EMPCVE WHERE ");
        // Leaves out day rows with nothing to clear for this kind; without it the preview would
        // count untouched rows and the deletion would stamp them as modified.
        sql += tipo == Reloj     ? QStringLiteral("(RM.REG_ENTRADA1 <> 0 OR RM.REG_SALIDA1 <> 0 OR RM.REG_ENTRADA2 <> 0 OR RM.REG_SALIDA2 <> 0)")
               : tipo == Comedor ? QStringLiteral("(RM.REG_COM1 + RM.REG_COM2 + RM.REG_COM3) > 0")
                                 : QStringLiteral("RM.REG_HEHORAS > 0");
        sql += QStringLiteral(" AND RM.REG_FCH BETWEEN ? AND ?");
        vals << sel.ini << sel.fin;
    }
    // The placeholders are positional: the dates were added first, so the filter's condition and
    // its values must both come after them.
    const QString cond = filtro.condicion();
    if (!cond.isEmpty()) {
        sql += QStringLiteral(" AND ") + cond;
        vals += filtro.valores();
    }
    // Employee, date, incidence number. Borrar relies on this order when it walks the incidences
    // of a day backwards.
    sql += QStringLiteral(" ORDER BY 1, 2, 3");
    nRecordset rs = kv::sql::abrir(sql, vals, {kModBorrado, QStringLiteral("FillGrid")});
    if (!rs.ok()) return {};
    QList<Fila> out;
    for (; !rs.eof(); rs.moveNext()) {
        // Rows of cost centres the user may not change are left out of the count as well.
        if (!RutinasAsistencia::ValidaCCTOPorUsuario(long(rs.toLong(QStringLiteral("NCCTO"))), long(rs.toLong(QStringLiteral("NDEP"))), false))
            continue;
        Fila f;
        f.emp = long(rs.toLong(QStringLiteral("EMP")));
        f.fecha = rs.toDate(QStringLiteral("FECHA"));
        f.reg = int(rs.toLong(QStringLiteral("REG")));
        if (tipo == Reloj || tipo == Comedor)
            for (int k = 0; k < 4; ++k) f.v[k] = int(rs.toLong(QStringLiteral("V%1").arg(k + 1)));
        out << f;
    }
    ok = true;
    return out;
}

// Audit rows of one employee: one type per moment, so successive rows of a type take the next second.
class BmAuditoria {
public:
    // Three rows of type 11 written at 10:00:00 get 10:00:00, 10:00:01 and 10:00:02, while the
    // first row of type 12 starts again at 10:00:00. The time remembered is the one cAuditoria
    // reports after the insert.
    bool agregar(long emp, const QDate& fecha, int tipo)
    {
        QDateTime f = m_ahora;
        const auto it = m_ultima.constFind(tipo);
        if (it != m_ultima.constEnd() && *it >= f) f = it->addSecs(1);
        if (!m_aud.Agregar(emp, f, 0, tipo, 0, false, fecha, QStringLiteral("0"), QString())) return false;
        m_ultima.insert(tipo, m_aud.ultimaFecha());
        return true;
    }
    // Must be called before the first agregar of each employee: it sets the base time and forgets
    // the seconds used by the previous employee.
    void empleado(const QDateTime& ahora)
    {
        m_ahora = ahora;
        m_ultima.clear();
    }

private:
    cAuditoria m_aud;
    QDateTime m_ahora;
    QHash<int, QDateTime> m_ultima;
};

// Updates one day row with the columns the callback adds, and stamps it with the time and the
// session user. Only a negative result of Execute is a failure; an update that reports 0 rows
// passes.
bool bmActualiza(long emp, const QDate& fecha, const std::function<void(tSqlMake&)>& columnas, const QDateTime& ahora)
{
    tSqlMake m(&kv::cnn());
    m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
    m.AddKey(QStringLiteral("REG_FCH"), fecha, true, tSqlMake::Date);
    m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(emp));
    columnas(m);
    m.Add(QStringLiteral("REG_MODIFICADO"), ahora, true, tSqlMake::DateTime);
    m.Add(QStringLiteral("REG_USUARIO"), qlonglong(Usuario().USER_ID));
    return m.Execute() >= 0;
}

} // namespace

void setBorraIncidencia(BorraIncidencia f)
{
    bmBorraIncidencia() = std::move(f);
}

QList<Conteo> Vista(Seleccion& sel, const kv::FiltroEmpleados::Derechos& derechos, bool* ok, long* empleados)
{
    static const char* const etiquetas[] = {"MOVIMIENTOS DE RELOJ", "REGISTRO INCIDENCIAS", "MOVIMIENTOS DE COMEDOR", "HORAS EXTRAS"};
    if (ok) *ok = false;
    if (empleados) *empleados = 0;
    QList<Conteo> out;
    QSet<long> quienes;
    // This is the order of display; Borrar goes through the kinds in another one.
    for (int t : {Reloj, Incidencias, Comedor, HorasExtras}) {
        if (!sel.tipos[t]) continue;
        bool bien = false;
        const QList<Fila> filas = bmFilas(t, sel, derechos, bien);
        // A failure in a later kind also drops the counts already made, so the caller never gets a
        // partial preview.
        if (!bien) return {};
        long n = 0;
        for (const Fila& f : filas) {
            // Canteen counts meals: a row with counters 1, 0, 1 adds 2. The other kinds add 1 per
            // row. The set counts an employee once, however many rows or kinds they appear in.
            n += t == Comedor ? f.v[0] + f.v[1] + f.v[2] : 1;
            quienes.insert(f.emp);
        }
        out << Conteo{t, QString::fromLatin1(etiquetas[t]), n};
    }
    if (ok) *ok = true;
    if (empleados) *empleados = long(quienes.size());
    return out;
}

Resultado Borrar(Seleccion& sel, const kv::FiltroEmpleados::Derechos& derechos)
{
    Resultado r;
    // Every kind's rows first, then employee by employee, in the order the kinds are deleted.
    std::map<long, std::array<QList<Fila>, 4>> porEmpleado;
    for (int t : {Reloj, Comedor, Incidencias, HorasExtras}) {
        if (!sel.tipos[t]) continue;
        bool bien = false;
        const QList<Fila> filas = bmFilas(t, sel, derechos, bien);
        // Nothing has been written yet, so a refused selection or a failed read ends the run with
        // no data changed.
        if (!bien) {
            r.ok = false;
            return r;
        }
        // The map keeps employees in ascending number, and each list keeps the date order of the
        // query.
        for (const Fila& f : filas) porEmpleado[f.emp][size_t(t)] << f;
    }
    // By default the incidence window's own delete: day-row marks, hour bank and audit row 91.
    tCacheIncidencias cache;
    // The default captures the cache by reference, so one cache serves the whole run and must
    // outlive this function object.
    const BorraIncidencia borraInc = bmBorraIncidencia() ? bmBorraIncidencia() : BorraIncidencia([&cache](long emp, const QDate& d, int reg) {
        return Incidencias::BorraIncidencia(emp, d, reg, cache);
    });
    BmAuditoria aud;
    for (const auto& [emp, tipos] : porEmpleado) {
        const QDateTime ahora = QDateTime::currentDateTime();
        aud.empleado(ahora);
        // Returning false from the lambda gives up all the changes of this employee, whichever
        // kind failed.
        const bool ok = kv::inTransaction(kv::cnn(), [&] {
            for (const Fila& f : tipos[Reloj]) {
                QList<int> limpias;
                for (int k = 0; k < 4; ++k)
                    if (f.v[k] > 0) limpias << k;
                // Only slots with a positive value are cleared and audited. A row with just
                // REG_ENTRADA1 and REG_SALIDA2 gives k = 0 and 3, hence two columns set to 0 and
                // audit types 11 and 14.
                if (!bmActualiza(emp, f.fecha, [&](tSqlMake& m) { for (int k : limpias) m.Add(QString::fromLatin1(kBmPunches[k]), QVariant(0)); },
                                 ahora))
                    return false;
                for (int k : limpias)
                    if (!aud.agregar(emp, f.fecha, 11 + k)) return false;
            }
            for (const Fila& f : tipos[Comedor]) {
                QList<int> limpias;
                for (int k = 0; k < 3; ++k)
                    if (f.v[k] > 0) limpias << k;
                // Same scheme for the meals: the counter at k is audited as type 21 + k, so
                // REG_COM3 gives 23.
                if (!bmActualiza(emp, f.fecha, [&](tSqlMake& m) { for (int k : limpias) m.Add(QString::fromLatin1(kBmComidas[k]), QVariant(0)); },
                                 ahora))
                    return false;
                for (int k : limpias)
                    if (!aud.agregar(emp, f.fecha, 21 + k)) return false;
            }
            // The highest numbers first, so that a delete path that renumbers the day finds the rest.
            for (auto it = tipos[Incidencias].crbegin(); it != tipos[Incidencias].crend(); ++it)
                if (!borraInc(emp, it->fecha, it->reg)) return false;
            // Overtime is cleared without an audit row; the time and user stamped on the day row
            // are its trace.
            for (const Fila& f : tipos[HorasExtras])
                if (!bmActualiza(emp, f.fecha, [](tSqlMake& m) { m.Add(QStringLiteral("REG_HEHORAS"), QVariant(0)); }, ahora)) return false;
            return true;
        });
        if (!ok) {
            r.ok = false;
            break;
        }
        // Reached after the transaction succeeded; employees counted here stay changed even if a
        // later one fails.
        ++r.empleados;
    }
    return r;
}

} // namespace BorradoMasivo
