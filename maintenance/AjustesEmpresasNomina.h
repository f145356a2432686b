#pragma once
// The payroll companies' pre-payroll settings an earlier version kept under keys the run never
// read, moved once to the keys it reads.
#include <QStringList>

class nConnection;

namespace kv::maintenance {

// Goes once through REGISTRO for the six settings of each payroll company (EMPCONCS, EMPCONCS7,
// EMPCONCF, EMPCONCF7, EMPNOMIS, EMPNOMIF) that an earlier payroll companies window wrote with the
// company number in front ("07EMPCONCF", "105EMPCONCF"), and moves each to the key of
// EmpresasNomina::claveRegistro ("EMPCONCF07", "EMPCONCF_105"), where the pre-payroll reads it.
// A blank one carries nothing and only goes; a value the run's key already held otherwise is
// replaced by the one the window showed, and both are told. Nothing is done again once REGISTRO
// AJUSTESEMPNOM is "1". The lines that say what was moved are kept in [Registros MEMO]
// AJUSTESEMPNOM, after what earlier runs kept, and returned for the box that tells them.
QStringList AsientaAjustesEmpresasNomina(nConnection& c);

} // namespace kv::maintenance
