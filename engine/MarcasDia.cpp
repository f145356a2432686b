/*
 * Keeps the flag columns and permit minutes of an employee's day row in step with the entries
 * behind them. The public mark routines and marcaRango all go through marca, which decides the
 * value, and then escribe, which stores it. Sources of coverage sit in one map shared by the whole
 * program; they are registered beforehand and consulted only when a mark is released.
 * ReprocesaIncidencia takes a separate path for the permit columns, and both paths fall back on
 * insertaDiaCero when the UPDATE finds no row.
 */
#include "engine/MarcasDia.h"

#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"

#include <QMap>
#include <algorithm>

namespace MarcasDia {

namespace {

const QString kModulo = QStringLiteral("RutinasAsistencia");

QMap<Marca, QList<QPair<QString, Cobertura>>>& fuentes()
{
    // Being local to the function, the map is built on first use, so a source may be registered
    // even while other static objects are still being initialised.
    static QMap<Marca, QList<QPair<QString, Cobertura>>> f;
    return f;
}

// Whole-day incidences still on the day.
bool coberturaPEsp(long emp, const QDate& fecha, bool& ok)
{
    // A count cannot be negative, so the -1 given as last argument tells a failed query apart from
    // a day with no incidences.
    const QVariant n = kv::sql::escalar(
        QStringLiteral("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS] I INNER JOIN [CATALOGO MOVIMIENTOS] C ON C.CLAVE = I.Inc_ConCve "
                       "WHERE I.Inc_EmpCve = ? AND I.Inc_Fecha = ? AND C.TIPOMOV >= 4"),
        {qlonglong(emp), Sql::fechaParam(fecha)}, kv::sql::Donde(kModulo, QStringLiteral("Reg_esPEsp")), -1);
    ok = n.toLongLong() >= 0;
    return n.toLongLong() > 0;
}

// The day row gets the value; a missing one is inserted only when the value is set.
bool escribe(Marca m, long emp, const QDate& fecha, int valor)
{
    // A column name cannot be bound as a parameter, so it is joined into the statement; it comes
    // from the fixed names in columna.
    const QString col = columna(m);
    const kv::sql::Donde donde(kModulo, col);
    const long n = kv::sql::ejecutar(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET ") + col
                                         + QStringLiteral(" = ? WHERE REG_EMPCVE = ? AND REG_FCH = ?"),
                                     {valor, qlonglong(emp), Sql::fechaParam(fecha)}, donde);
    if (n < 0) return false;
    // An updated row ends the work. With no row and a value of 0 there is nothing to record, so no
    // row is created just to hold a cleared mark.
    if (n > 0 || valor == 0) return true;
    return insertaDiaCero(emp, fecha, {{col, valor}});
}

// A release asks the sources one by one and stops at the first that still covers the day, writing
// 1 again in that case and 0 otherwise. If a source fails, the routine leaves before writing, so
// the stored mark is not cleared on an incomplete answer.
bool marca(Marca m, long emp, const QDate& fecha, bool marcar)
{
    if (marcar) return escribe(m, emp, fecha, 1);
    bool cubierto = false;
    if (m == Marca::PEsp) {
        bool ok = true;
        cubierto = coberturaPEsp(emp, fecha, ok);
        if (!ok) return false;
    }
    for (const auto& f : fuentes().value(m)) {
        if (cubierto) break;
        bool ok = true;
        cubierto = f.second(emp, fecha, ok);
        if (!ok) return false;
    }
    return escribe(m, emp, fecha, cubierto ? 1 : 0);
}

} // namespace

QString columna(Marca m)
{
    // There is no default case: a new Marca needs its column here, or the empty text returned
    // below would end up in the SQL.
    switch (m) {
    case Marca::PEsp: return QStringLiteral("Reg_esPEsp");
    case Marca::Per: return QStringLiteral("Reg_esPer");
    case Marca::San: return QStringLiteral("Reg_esSan");
    case Marca::Par: return QStringLiteral("Reg_esPar");
    case Marca::Inc: return QStringLiteral("Reg_esInc");
    case Marca::PagarIncapacidad: return QStringLiteral("Reg_PagarIncapacidad");
    }
    return QString();
}

void registraCobertura(Marca m, const QString& nombre, Cobertura fn)
{
    // Replacing by name keeps a second registration from making the same query run twice on each
    // release.
    auto& l = fuentes()[m];
    for (auto& f : l)
        if (f.first == nombre) {
            f.second = std::move(fn);
            return;
        }
    l.append({nombre, std::move(fn)});
}

void quitaCobertura(Marca m, const QString& nombre)
{
    auto& l = fuentes()[m];
    l.erase(std::remove_if(l.begin(), l.end(), [&](const auto& f) { return f.first == nombre; }), l.end());
}

bool Reg_esPEsp(long e, const QDate& f, bool marcar) { return marca(Marca::PEsp, e, f, marcar); }
bool Reg_esPer(long e, const QDate& f, bool marcar) { return marca(Marca::Per, e, f, marcar); }
bool Reg_esSan(long e, const QDate& f, bool marcar) { return marca(Marca::San, e, f, marcar); }
bool Reg_esPar(long e, const QDate& f, bool marcar) { return marca(Marca::Par, e, f, marcar); }
bool Reg_esInc(long e, const QDate& f, bool marcar) { return marca(Marca::Inc, e, f, marcar); }
bool Reg_PagarIncapacidad(long e, const QDate& f, bool marcar) { return marca(Marca::PagarIncapacidad, e, f, marcar); }

bool marcaRango(Marca m, long empleado, const QDate& ini, const QDate& fin, bool marcar)
{
    // An invalid start, or an end before it, writes nothing and returns true. After a failure the
    // days already written stay as they are until the caller rolls back.
    for (QDate d = ini; d.isValid() && d <= fin; d = d.addDays(1))
        if (!marca(m, empleado, d, marcar)) return false;
    return true;
}

PermisoDia permisoDia(const QList<QPair<int, int>>& horas)
{
    PermisoDia p;
    // Closed permits add up, while among open ones the last in the list wins. For (9000, 10300)
    // and (14000, 0) the first adds 90 minutes, from 09:00 to 10:30, and the second leaves inicio
    // at 14000. Entries without a start are ignored.
    for (const auto& h : horas) {
        if (h.first <= 0) continue;
        if (h.second == 0)
            p.inicio = h.first;
        else
            p.minutos += cHorario::minutosReloj(RutinasAsistencia::Int2Seg(h.first, 1), RutinasAsistencia::Int2Seg(h.second, 1));
    }
    return p;
}

// Both columns are worked out afresh from what the table holds now, so it has to run after the
// incidence was saved or deleted. With no incidences left, both are written as 0. Unlike escribe,
// it creates a missing day row even for zeros.
bool ReprocesaIncidencia(long empleado, const QDate& fecha)
{
    const kv::sql::Donde donde(QStringLiteral("PRO_CAPAUS"), QStringLiteral("ReprocesaIncidencia"));
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Inc_HInicio, Inc_HFin FROM [REGISTRO INCIDENCIAS] "
                                                  "WHERE Inc_EmpCve = ? AND Inc_Fecha = ? ORDER BY Inc_Reg"),
                                   {qlonglong(empleado), Sql::fechaParam(fecha)}, donde);
    if (!rs.ok()) return false;
    QList<QPair<int, int>> horas;
    for (; !rs.eof(); rs.moveNext())
        horas.append({int(rs.toLong(QStringLiteral("Inc_HInicio"))), int(rs.toLong(QStringLiteral("Inc_HFin")))});
    const PermisoDia p = permisoDia(horas);
    const long n = kv::sql::ejecutar(
        QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_MinPer = ?, Reg_IniPer = ? WHERE REG_EMPCVE = ? AND REG_FCH = ?"),
        {p.minutos, p.inicio, qlonglong(empleado), Sql::fechaParam(fecha)}, donde);
    if (n < 0) return false;
    if (n > 0) return true;
    return insertaDiaCero(empleado, fecha, {{QStringLiteral("Reg_MinPer"), p.minutos}, {QStringLiteral("Reg_IniPer"), p.inicio}});
}

bool insertaDiaCero(long empleado, const QDate& fecha, const QList<QPair<QString, int>>& valores)
{
    const kv::sql::Donde donde(kModulo, QStringLiteral("insertaDiaCero"));
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NCCTO, NDEP FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                   {qlonglong(empleado)}, donde);
    if (!rs.ok()) return false;
    // An employee missing from the catalogue does not stop the insert; cost centre and department
    // are then 0.
    const qlonglong ccto = rs.eof() ? 0 : rs.toLong(QStringLiteral("NCCTO"));
    const qlonglong depto = rs.eof() ? 0 : rs.toLong(QStringLiteral("NDEP"));
    rs = nRecordset(); // read: its statement ends before the insert
    // Every other column takes its declared default (0).
    QString cols = QStringLiteral("REG_FCH, REG_EMPCVE, REG_CCTO, REG_DEPTO, REG_MODIFICADO");
    QString marcas = QStringLiteral("?, ?, ?, ?, ?");
    QVariantList params{Sql::fechaParam(fecha), qlonglong(empleado), ccto, depto, Sql::fechaParam(Sql::zeroDate())};
    // Column, placeholder and parameter must grow together and in the same order, because the
    // values are bound by position.
    for (const auto& v : valores) {
        cols += QStringLiteral(", ") + v.first;
        marcas += QStringLiteral(", ?");
        params.append(v.second);
    }
    return kv::sql::ejecutar(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (") + cols + QStringLiteral(") VALUES (") + marcas
                                 + QStringLiteral(")"),
                             params, donde)
           >= 0;
}

} // namespace MarcasDia
