#pragma once
// A rewrite of a company's stored data done once, at its opening: the rewrite, the lines that
// tell it and the mark that it was done go in one transaction, so that a run stopped part-way
// leaves the old data whole, unmarked, and the next opening does it again.
#include "core/SqlEjecuta.h"

#include <QStringList>
#include <functional>

class nConnection;

namespace kv::maintenance {

// Runs rehace once per company: nothing when REGISTRO (user 0) `marca` is "1" or cannot be read.
// rehace adds the lines that say what it changed and answers false when a statement failed (the
// reporter already told): then nothing of the run is kept. Otherwise the lines, headed by
// `encabezado` and the date and time, are kept in [Registros MEMO] `marca` after those of earlier
// runs, the mark is set, and they are returned for the box that tells them (none when nothing was
// said or the run was not kept).
QStringList UnaVezAlAbrir(nConnection& c, const QString& marca, const QString& encabezado, const sql::Donde& donde,
                          const std::function<bool(QStringList& lineas)>& rehace);

// Reads a company-wide REGISTRO key on c into valor ("" when there is no row); false when the
// read failed (the reporter already told).
bool leeRegistro(nConnection& c, const QString& clave, QString* valor, const sql::Donde& donde);
// Stores a company-wide REGISTRO key on c (updated, or inserted when missing).
bool ponRegistro(nConnection& c, const QString& clave, const QString& valor, const sql::Donde& donde);

} // namespace kv::maintenance
