#pragma once
// The notices of the designed terminal screens: the user chooses a picture and a rich-text
// file, sees them on a mock-up of the screen and stores their paths (DCH_PIC, DCH_TEXT); the
// files stay where the user keeps them.
#include <QDialog>

class QLabel;
class QTextEdit;
class nButton;
class nText;

namespace kv::devices {

class PRO_DISENO : public QDialog {
    Q_OBJECT
public:
    explicit PRO_DISENO(QWidget* parent = nullptr);
    void resize(int, int) {}

    // Reads the stored paths into the boxes and the preview (also at every resize).
    void Form_Resize();
    // A box's path: an existing file goes to the preview and enables saving.
    void nText1_Validar();
    void nText2_Validar();
    void nButton1_Click();

    nText *nText1, *nText2;
    nButton *nButton1, *nButton2;
    QLabel* Image1;
    QWidget* FrameAbajo;
    QTextEdit* RichTextBox1;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

} // namespace kv::devices
