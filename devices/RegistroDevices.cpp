/*
 * Registers the clock part of the program with the shared registry: the tables first, then the
 * clock, terminal and kiosk-company catalogues from their description texts, and last the programs
 * of four groups.
 */
#include "devices/RegistroDevices.h"

#include "devices/ProgramasDevices.h"
#include "devices/SchemaDevices.h"
#include "devices/terminales/ProgramasTerminales.h"

namespace kv::devices {

void registrar(kv::Registro& r)
{
    schema::registerDevices(r.tablas());
    for (const char* d : {"RELOJES,RELOJES|REL_CVE,2|REL_DESC,50", "TERMINALES,Catalogo Terminales|Ter_ID,2|Ter_Nombre,50",
                          "EMPRESASKIOSKO,CATALOGO EMPRESAS KIOSKO,|Clave,2|Nombre,70"})
        r.catalogo(QString::fromUtf8(d));
    registrarProgramasDevices(r);
    registrarProgramasCaptura(r);
    registrarProgramasConfiguracion(r);
    registrarProgramasTerminales(r);
}

} // namespace kv::devices
