#pragma once
// Every registered window opened in turn on a demo company: the window test checks each one and
// the hidden option "--capturas FOLDER" (tools/capturas.sh) writes a picture of each.
#include "bench/generator/GeneradorEmpresa.h"

#include <QString>
#include <functional>

class MDIMain;
class QWidget;

namespace Capturas {

inline const QString kEmpresa = QStringLiteral("Demostración");

// Makes the demo company in the data folder when the menu lacks it (user ADMINISTRADOR with the
// given password, data of the generator, the demo's clock), opens it on the main window and signs in.
bool EntrarDemo(MDIMain& w, const QString& clave, const kvbench::Empresa& datos, QString& error);

// Opens each registered program id in registration order and hands its window to f once it is
// shown; closes it afterwards. Windows of the main window's history are shown inside it, the
// others (dialogs) on their own, without a modal loop.
void Recorrer(const std::function<void(const QString& id, QWidget* ventana)>& f);

// The hidden option: the main window and every window as FOLDER/<id>.png. 0 when all were written.
int Ejecutar(const QString& carpeta);

} // namespace Capturas
