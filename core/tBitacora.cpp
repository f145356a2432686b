#include "core/tBitacora.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/tSqlMake.h"

#include <QSet>

bool tBitacora::Grabar(long usuario, int tipo, long info1, long info2, long info3, long info4, long info5, const QDate& info6)
{
    for (;;) {
        // Whole seconds, as the column keeps them.
        const QDateTime ahora = QDateTime::currentDateTime();
        const QDateTime inicio(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second()));
        QString sql;
        bool fallo = false;
        // A second holds 256 rows; a burst that fills one goes on in the next seconds rather
        // than losing its rows.
        for (int adelante = 0; adelante < 60 && !fallo; ++adelante) {
            const QDateTime fecha = inicio.addSecs(adelante);
            // The first free number, found by reading rather than by failed inserts: past the
            // highest when the numbers taken are 0..n-1, otherwise the lowest gap.
            int desde = 0;
            QSet<int> usados;
            {
                nRecordset rs = kv::cnn().open(QStringLiteral("SELECT COUNT(*), MIN(Cons), MAX(Cons) FROM [Auditoria Procesos] WHERE Fecha = ?"),
                                               {Sql::fechaParam(fecha)});
                const int n = rs.eof() ? 0 : rs.value(0).toInt();
                if (n > 255) continue;
                if (n > 0 && rs.value(1).toInt() == 0 && rs.value(2).toInt() == n - 1) {
                    desde = n;
                } else if (n > 0) {
                    for (nRecordset u = kv::cnn().open(QStringLiteral("SELECT Cons FROM [Auditoria Procesos] WHERE Fecha = ?"),
                                                       {Sql::fechaParam(fecha)});
                         !u.eof(); u.moveNext())
                        usados.insert(u.value(0).toInt());
                }
            }
            for (int cons = desde; cons <= 255; ++cons) {
                if (usados.contains(cons)) continue;
                tSqlMake m(&kv::cnn());
                m.Inicializa(QStringLiteral("Auditoria Procesos"), tSqlMake::Insert);
                m.AddKey(QStringLiteral("Cons"), cons);
                m.AddKey(QStringLiteral("Fecha"), fecha, true, tSqlMake::DateTime);
                m.Add(QStringLiteral("USUARIO_ID"), qlonglong(usuario));
                m.Add(QStringLiteral("Tipo"), tipo);
                m.Add(QStringLiteral("INFO1"), qlonglong(info1));
                m.Add(QStringLiteral("INFO2"), qlonglong(info2));
                m.Add(QStringLiteral("INFO3"), qlonglong(info3));
                m.Add(QStringLiteral("INFO4"), qlonglong(info4));
                m.Add(QStringLiteral("INFO5"), qlonglong(info5));
                m.Add(QStringLiteral("INFO6"), info6.isValid() ? info6 : Sql::zeroDate(), true, tSqlMake::Date);
                sql = m.sql();
                const long n = kv::cnn().execute(sql);
                if (n > 0) {
                    m_fecha = fecha;
                    return true;
                }
                if (n < 0 && kv::cnn().lastError().kind != nErrorKind::Constraint) {
                    fallo = true;
                    break;
                }
            }
        }
        if (ManejaError(QStringLiteral("tBitacora"), QStringLiteral("Grabar"), sql) != kv::vbRetry) return false;
    }
}
