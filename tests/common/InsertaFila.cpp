/*
 * Builds a parameterised INSERT from a column map and runs it on the given connection, where a
 * negative result of execute() counts as failure.
 */
#include "InsertaFila.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace kvtest {

bool insertaFila(nConnection& c, const QString& tabla, const QVariantMap& valores)
{
    QStringList cols, marks;
    QVariantList vals;
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        vals << it.value();
    }
    // Only the values are bound; table and column names enter the statement as written.
    const QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(tabla, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    const bool ok = c.execute(sql, vals) >= 0;
    EXPECT_TRUE(ok) << sql.toStdString() << " : " << c.lastError().description.toStdString();
    return ok;
}

} // namespace kvtest
