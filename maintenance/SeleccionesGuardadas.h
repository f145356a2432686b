#pragma once
// Selections that earlier versions stored and read loosely, put once into the form every reader
// of this version reads, with the numbers they held then.
#include <QStringList>

class nConnection;

namespace kv::maintenance {

// Goes once through the company's stored selections: the lateness lock's exemptions, the payroll
// companies' EMPNOMIS and EMPNOMIF, the overtime filter IEXT_*, and every user's NOMINA_FILTRO
// and PERMISO_FILTRO. A text the boxes would refuse that earlier versions read as numbers
// ("1,2,", "'1','2'", "1.0", "1 2") is rewritten to hold those same numbers ("1,2", "1,2", "1",
// "12"); one that held no number is left as it is, for its reader to name. Nothing is done again
// once REGISTRO SELECCIONES is "1". The lines that say what changed are kept in [Registros MEMO]
// SELECCIONES, after what earlier runs kept, and returned for the box that tells them.
QStringList AsientaSelecciones(nConnection& c);

} // namespace kv::maintenance
