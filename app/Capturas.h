#pragma once
// Every registered window opened in turn on a demo company: the window test checks each one and
// the hidden option "--capturas FOLDER" (tools/capturas.sh) writes a picture of each.
#include "bench/generator/GeneradorEmpresa.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class MDIMain;
class QWidget;

namespace Capturas {

inline const QString kEmpresa = QStringLiteral("Demostración");

// Makes the demo company in the data folder when the menu lacks it (user ADMINISTRADOR with the
// given password, data of the generator, the demo's clock), opens it on the main window and signs in.
bool EntrarDemo(MDIMain& w, const QString& clave, const kvbench::Empresa& datos, QString& error);

// One window as drawn: its program id, the customer edition whose own window it is (0 for the
// window every edition shares) and the tab page shown ("" for the page it opens on).
struct Vista {
    QString id;
    int edicion = 0;
    QString pestana;
    // made unseen under an edition only to learn whether that edition has a window of its own
    bool sondeo = false;
    // "<id>", "<id>-<edition>", each followed by "-<tab>" for a further tab page
    QString nombre() const;
};

// What a walk opened: every registered window (program ids and the edition windows registered
// under them), and those that opened nothing.
struct Recorrido {
    QStringList registradas;
    QStringList abiertas;
};

// Every registered window as Recorrer opens them, without opening any: each program id, then each
// customer edition that gets another window under it. antes is told as in Recorrer.
QList<Vista> Vistas(const std::function<void(const Vista& vista)>& antes = {});

// Opens each registered program id in registration order, then the window each customer edition
// gets under it when that is another window, and hands each window to f once it is shown, then
// again for each further tab page of its tab strips; closes it afterwards. antes is told of each
// window before it opens, and of each edition a window is made under, unseen, to compare it. Windows of the main window's history are shown inside it, the others
// (dialogs) on their own, without a modal loop.
Recorrido Recorrer(const std::function<void(const Vista& vista, QWidget* ventana)>& f,
                   const std::function<void(const Vista& vista)>& antes = {});

// The hidden option: the main window and every window as FOLDER/<name>.png (Vista::nombre). 0
// when all were written and every registered window was drawn.
int Ejecutar(const QString& carpeta);

} // namespace Capturas
