#include "core/tBitacora.h"

#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/tSqlMake.h"

#include <QSet>
#include <optional>

namespace {
// How many seconds from now a row may move on to when the seconds before are full.
constexpr int kSegundos = 60;
} // namespace

bool tBitacora::Grabar(long usuario, int tipo, long info1, long info2, long info3, long info4, long info5, const QDate& info6)
{
    const QString cuenta = QStringLiteral("SELECT COUNT(*), MIN(Cons), MAX(Cons) FROM [Auditoria Procesos] WHERE Fecha = ?");
    const QString tomados = QStringLiteral("SELECT Cons FROM [Auditoria Procesos] WHERE Fecha = ?");
    for (;;) {
        // Whole seconds, as the column keeps them.
        const QDateTime ahora = QDateTime::currentDateTime();
        const QDateTime inicio(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second()));
        QString sql;
        // The statement that failed and the database's own words, kept for the report: the
        // error reporter shows them whatever ran in between.
        std::optional<nDbError> fallo;
        // A second holds 256 rows; a burst that fills one goes on in the next seconds rather
        // than losing its rows.
        for (int adelante = 0; adelante < kSegundos && !fallo; ++adelante) {
            const QDateTime fecha = inicio.addSecs(adelante);
            // The first free number, found by reading rather than by failed inserts: past the
            // highest when the numbers taken are 0..n-1, otherwise the lowest gap.
            int desde = 0;
            QSet<int> usados;
            {
                nRecordset rs = kv::cnn().open(cuenta, {Sql::fechaParam(fecha)});
                if (!rs.ok()) {
                    fallo = kv::cnn().lastError();
                    sql = cuenta;
                    break;
                }
                const int n = rs.eof() ? 0 : rs.value(0).toInt();
                if (n > 255) continue;
                if (n > 0 && rs.value(1).toInt() == 0 && rs.value(2).toInt() == n - 1) {
                    desde = n;
                } else if (n > 0) {
                    nRecordset u = kv::cnn().open(tomados, {Sql::fechaParam(fecha)});
                    if (!u.ok()) {
                        fallo = kv::cnn().lastError();
                        sql = tomados;
                        break;
                    }
                    for (; !u.eof(); u.moveNext()) usados.insert(u.value(0).toInt());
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
                    fallo = kv::cnn().lastError();
                    break;
                }
            }
        }
        if (fallo)
            Globales::raiseDbErr(*fallo);
        else
            Globales::raiseErr(Globales::ErrClass::Other, 0,
                               QStringLiteral("La bitácora de procesos no tiene un número libre: los %1 segundos desde el %2 "
                                              "ya tienen 256 registros cada uno.")
                                   .arg(kSegundos)
                                   .arg(inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))),
                               QStringLiteral("tBitacora"));
        if (ManejaError(QStringLiteral("tBitacora"), QStringLiteral("Grabar"), sql) != kv::vbRetry) return false;
    }
}
