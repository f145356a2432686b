/*
 * Holds one process-wide renderer slot per listing, empty until installed; a later install
 * replaces it, even through references already handed out.
 */
#include "attendance/correo/ListadosCorreo.h"

namespace ListadosCorreo {

namespace {
RenderizaListado& listadosAsistencia() {
    // Built on first use, so installing during another file's static initialisation is still
    // valid.
    static RenderizaListado r;
    return r;
}
RenderizaListado& listadosPrenomina() {
    static RenderizaListado r;
    return r;
}
} // namespace

void instalarListadoAsistencia(RenderizaListado r) { listadosAsistencia() = std::move(r); }
void instalarListadoPrenomina(RenderizaListado r) { listadosPrenomina() = std::move(r); }
const RenderizaListado& listadoAsistencia() { return listadosAsistencia(); }
const RenderizaListado& listadoPrenomina() { return listadosPrenomina(); }

} // namespace ListadosCorreo
