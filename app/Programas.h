#pragma once
// The frame's own commands and which program ids the toolbar offers.
#include <QString>
#include <QStringList>

namespace Programas {

inline const QString ID_CALCULADORA = QStringLiteral("ID_CALCULADORA");
inline const QString ID_ACERCADE = QStringLiteral("ID_ACERCADE");
inline const QString ID_AYUDA = QStringLiteral("ID_AYUDA");
inline const QString ID_EMPRESAAGREGAR = QStringLiteral("ID_EMPRESAAGREGAR");
inline const QString ID_EMPRESAMODIFICAR = QStringLiteral("ID_EMPRESAMODIFICAR");
inline const QString ID_EMPRESAELIMINAR = QStringLiteral("ID_EMPRESAELIMINAR");
inline const QString ID_EMPRESAENTRAR = QStringLiteral("ID_EMPRESAENTRAR");
inline const QString ID_ENVIARERRORES = QStringLiteral("ID_ENVIARERRORES");
inline const QString ID_ATRAS = QStringLiteral("ID_ATRAS");
inline const QString ID_ADELANTE = QStringLiteral("ID_ADELANTE");
inline const QString ID_SALIR = QStringLiteral("ID_SALIR");

bool EsDelMarco(const QString& id);

// Where the toolbar offers a program id: the menu and caption its area registered with it
// (core/Registro.h). An id registered without a menu (terminal screens, windows opened by other
// windows) is not on the toolbar.
struct Comando {
    QString menu;
    QString titulo;
};
Comando MenuDe(const QString& id);
// The toolbar menus in the order they are shown.
const QStringList& Menus();

// Whether the toolbar offers the program to the session user in the open company: the user's
// menu rights and the program's own rule (edition, period...) registered by its area.
bool Visible(const QString& id);

} // namespace Programas
