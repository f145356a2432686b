/*
 * Loads and stores the canteen's limit per payroll type. LeerLimites starts from the payroll
 * catalogue and fills in the stored limits, and GrabarLimites writes the rows back by emptying the
 * table and inserting again. A limit of 0 stands for the absence of a stored row in both
 * directions.
 */
#include "production/comedor/LimitesComedor.h"

#include "controls/nConnection.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/SqlEjecuta.h"
#include "core/tSqlMake.h"

namespace kv::production::comedor {

namespace {
const QString kLimModulo = QStringLiteral("COM_Limites");
}

QList<LimiteNomina> LeerLimites(nConnection& c)
{
    QList<LimiteNomina> r;
    nRecordset rs = kv::sql::abrir(c, QStringLiteral("SELECT CVENOM, INONOM FROM [Catalogo Nominas] ORDER BY CVENOM"), {},
                                   kv::sql::Donde(kLimModulo, QStringLiteral("LlenarGridNominas")));
    for (; !rs.eof(); rs.moveNext()) r << LimiteNomina{rs.toLong(QStringLiteral("CVENOM")), rs.text(QStringLiteral("INONOM")), 0};
    nRecordset lim = kv::sql::abrir(c, QStringLiteral("SELECT * FROM [Comedor Limites] ORDER BY LIM_Nomina"), {},
                                    kv::sql::Donde(kLimModulo, QStringLiteral("Leer")));
    // Limits are matched by payroll key. One whose payroll type is not in the catalogue finds no
    // row and is left out of the result.
    for (; !lim.eof(); lim.moveNext())
        for (LimiteNomina& f : r)
            if (f.nomina == lim.toLong(QStringLiteral("LIM_Nomina"))) {
                f.limite = lim.toDouble(QStringLiteral("LIM_Limite"));
                break;
            }
    return r;
}

bool GrabarLimites(nConnection& c, const QList<LimiteNomina>& filas)
{
    for (;;) {
        QString fallida;
        c.clearError();
        const bool ok = kv::inTransaction(c, [&] {
            // The whole table is cleared, so filas must hold the complete set: a payroll type
            // missing from it loses its limit.
            const QString borra = QStringLiteral("DELETE FROM [Comedor Limites]");
            if (c.execute(borra) < 0) {
                fallida = borra;
                return false;
            }
            for (const LimiteNomina& f : filas) {
                // Setting a limit to 0 removes it: the delete takes the old row, nothing is
                // inserted, and the next read shows 0.
                if (f.nomina <= 0 || f.limite <= 0) continue;
                tSqlMake m(&c);
                m.Inicializa(QStringLiteral("Comedor Limites"), tSqlMake::Insert);
                m.AddKey(QStringLiteral("LIM_Nomina"), f.nomina);
                m.Add(QStringLiteral("LIM_Limite"), f.limite);
                if (m.Run() < 0) {
                    fallida = m.sql();
                    return false;
                }
            }
            return true;
        });
        if (ok) return true;
        // A retry starts again from the delete, with the error state and the failed statement
        // cleared.
        if (ManejaError(kLimModulo, QStringLiteral("Grabar"), fallida) != kv::vbRetry) return false;
    }
}

} // namespace kv::production::comedor
