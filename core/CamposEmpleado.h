#pragma once
// The employee file's fields that the listings and the pre-payroll read for every employee of
// their ordered reads, named once: each statement finds their positions on its first row (nField).
#include "controls/nConnection.h"

namespace kv::campos {

inline const nField NTRAB("NTRAB");
inline const nField NCCTO("NCCTO");
inline const nField NCL("NCL");
inline const nField NDATOS_ADICIONALES("NDATOS_ADICIONALES");
inline const nField NDESCFLOTANTE("NDESCFLOTANTE");
inline const nField NDESCVARIABLE("NDESCVARIABLE");
inline const nField NDEP("NDEP");
inline const nField NDIASDESC("NDIASDESC");
inline const nField NDISP1("NDISP1");
inline const nField NEMPFECA("NEMPFECA");
inline const nField NGRUPOS("NGRUPOS");
inline const nField NHEXTRASCFG("NHEXTRASCFG");
inline const nField NHEXTRASTOPE("NHEXTRASTOPE");
inline const nField NHRASTURNO("NHRASTURNO");
inline const nField NIMSS_MOVTOS("NIMSS_MOVTOS");
inline const nField NNOM("NNOM");
inline const nField NNOMI("NNOMI");
inline const nField NNOVALIDAR("NNOVALIDAR");
inline const nField NPERCVE("NPERCVE");
inline const nField NPUESTO_NO("NPUESTO_NO");
inline const nField NROLCVE("NROLCVE");
inline const nField NSDO("NSDO");
inline const nField NTURNO("NTURNO");
inline const nField NTURNOEMPLEADO("NTURNOEMPLEADO");
inline const nField NTURNONOMI("NTURNONOMI");

} // namespace kv::campos
