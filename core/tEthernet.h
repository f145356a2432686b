#pragma once
// The maintenance-workstation test. A workstation is one when one of its network adapter
// addresses is on the list kept in the setting Generales/EquiposMantenimiento (addresses
// separated by commas; empty by default, so no workstation is one unless configured).
#include <QString>
#include <QStringList>

class tEthernet {
public:
    // True on a maintenance workstation, unless the company menu's box turned it off.
    static bool NoClave();
    // The company menu's box: while set, NoClave is false.
    static void setDesactivado(bool off);
    static bool desactivado();
    // Hardware addresses of this workstation's adapters ("AA:BB:CC:DD:EE:FF").
    static QStringList Direcciones();
};
