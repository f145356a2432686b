#include "engine/DescansosProgramados.h"

#include "core/Db.h"
#include "engine/DescansosSql.h"

#include <algorithm>

bool DescansosProgramados::Leer(const QDate& hasta, long empleado)
{
    m_rows.clear();
    m_filas = 0;
    QString sql = QStringLiteral("SELECT Mov_EmpCve, Mov_FIni, Mov_Dia FROM [MOVIMIENTOS DESCANSOS] WHERE 1 = 1");
    QVariantList p;
    if (hasta.isValid()) {
        sql += QStringLiteral(" AND Mov_FIni <= ?");
        p << hasta;
    }
    if (empleado > 0) {
        sql += QStringLiteral(" AND Mov_EmpCve = ?");
        p << qlonglong(empleado);
    }
    sql += QStringLiteral(" ORDER BY Mov_EmpCve, Mov_FIni");
    nRecordset rs = kv::descansos::abrir(kv::cnn(), sql, p, QStringLiteral("DescansosProgramados"), QStringLiteral("Leer"));
    if (!rs.ok()) return false;
    const int iEmp = rs.fieldIndex(QStringLiteral("Mov_EmpCve"));
    const int iFini = rs.fieldIndex(QStringLiteral("Mov_FIni"));
    const int iDia = rs.fieldIndex(QStringLiteral("Mov_Dia"));
    for (; !rs.eof(); rs.moveNext()) {
        const long emp = long(rs.value(iEmp).toLongLong());
        m_rows[emp].append({nConnection::toDateTime(rs.value(iFini)).date().toJulianDay(), rs.value(iDia).toString()});
        ++m_filas;
    }
    return true;
}

QString DescansosProgramados::mascara(long empleado, const QDate& d) const
{
    const auto it = m_rows.constFind(empleado);
    if (it == m_rows.constEnd()) return QString();
    const qint64 jd = d.toJulianDay();
    const QList<Fila>& f = *it;
    auto pos = std::upper_bound(f.begin(), f.end(), jd, [](qint64 v, const Fila& r) { return v < r.dia; });
    if (pos == f.begin()) return QString();
    return std::prev(pos)->mascara;
}

bool DescansosProgramados::esDescanso(long empleado, const QDate& d) const
{
    const QString m = mascara(empleado, d);
    const int i = d.dayOfWeek() - 1;
    return i < m.size() && m.at(i) == QLatin1Char('S');
}

QVector<bool> DescansosProgramados::Buscar(long empleado, const QDate& ini, const QDate& fin) const
{
    const qint64 n = ini.daysTo(fin) + 1;
    QVector<bool> out(n > 0 ? n : 0, false);
    const auto it = m_rows.constFind(empleado);
    if (it == m_rows.constEnd() || n <= 0) return out;
    const QList<Fila>& f = *it;
    const qint64 j0 = ini.toJulianDay();
    auto pos = std::upper_bound(f.begin(), f.end(), j0, [](qint64 v, const Fila& r) { return v < r.dia; });
    // pos: first row after ini; the row in effect is the one before it.
    const QString* cur = pos == f.begin() ? nullptr : &std::prev(pos)->mascara;
    int wd = ini.dayOfWeek() - 1;
    for (qint64 k = 0; k < n; ++k) {
        const qint64 jd = j0 + k;
        while (pos != f.end() && pos->dia <= jd) cur = &(pos++)->mascara;
        out[k] = cur && wd < cur->size() && cur->at(wd) == QLatin1Char('S');
        wd = (wd + 1) % 7;
    }
    return out;
}
