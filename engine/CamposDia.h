#pragma once
// The day row's fields that the day evaluation, the listings and the pre-payroll read on every
// row, named once: each statement finds their positions on its first row (nField).
#include "controls/nConnection.h"

namespace kv::campos {

inline const nField REG_FCH("REG_FCH");
inline const nField REG_EMPCVE("REG_EMPCVE");
inline const nField REG_TURNO("REG_TURNO");
inline const nField REG_CCTO("REG_CCTO");
inline const nField REG_DEPTO("REG_DEPTO");
inline const nField REG_ENTRADA1("REG_ENTRADA1");
inline const nField REG_SALIDA1("REG_SALIDA1");
inline const nField REG_ENTRADA2("REG_ENTRADA2");
inline const nField REG_SALIDA2("REG_SALIDA2");
inline const nField REG_HEHORAS("REG_HEHORAS");
inline const nField REG_COM1("REG_COM1");
inline const nField REG_COM2("REG_COM2");
inline const nField REG_COM3("REG_COM3");
inline const nField REG_USUARIO("REG_USUARIO");
inline const nField Reg_HEMotivo("Reg_HEMotivo");
inline const nField Reg_esInc("Reg_esInc");
inline const nField Reg_esPer("Reg_esPer");
inline const nField Reg_esSan("Reg_esSan");
inline const nField Reg_esVac("Reg_esVac");
inline const nField Reg_esPar("Reg_esPar");
inline const nField Reg_esPEsp("Reg_esPEsp");
inline const nField Reg_PagVac("Reg_PagVac");
inline const nField Reg_IniPer("Reg_IniPer");
inline const nField Reg_MinPer("Reg_MinPer");
inline const nField Reg_Descanso("Reg_Descanso");
inline const nField Reg_EsFestivo("Reg_EsFestivo");

} // namespace kv::campos
