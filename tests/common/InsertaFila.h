#pragma once
// One row of test data from a column -> value map, with bound values.
#include "controls/nConnection.h"

#include <QString>
#include <QVariantMap>

namespace kvtest {

// Inserts the row; false (with a test failure naming the statement) when it fails.
bool insertaFila(nConnection& c, const QString& tabla, const QVariantMap& valores);

} // namespace kvtest
