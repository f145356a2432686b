#pragma once
// The employees a report's "Imprimir" box takes, by its items' values: every report's one list.
namespace kv::reports {

enum EstatusReporte : int { Todos = 1, Vigentes = 2, Bajas = 3 };

} // namespace kv::reports
