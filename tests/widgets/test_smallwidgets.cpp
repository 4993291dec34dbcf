/*
 * Qt Test cases for the program's small widgets and the widget-tree scaler, run by QTEST_MAIN as
 * one test object whose private slots each build their own widgets on the stack or under a local
 * window. Data-driven cases pair a _data slot, which adds rows of named columns, with the test
 * slot that fetches them by QFETCH. Input goes through QTest mouse and key events or, where an
 * open popup takes the mouse, through the window handles, and QSignalSpy counts what each widget
 * emits. Cases that need a shown widget wait for the window to be exposed before clicking.
 */
#include "Circlewidget.h"
#include "ComBoxBtn.h"
#include "NumLabel.h"
#include "PopupLineEdit.h"
#include "SwitchButton.h"
#include "WidgetScaler.h"
#include "mylineedit.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace vqd;

class TestSmallWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Checks that popupTop() opens nothing while the box has a single entry, and that once it has
    // two, a left click on the editor opens the list; QTRY_VERIFY polls because the list shows
    // through the event loop.
    void popupTopNeedsTwoEntries()
    {
        QWidget window;
        auto* combo = new ComBoxBtn(&window);
        combo->addItem("Custom");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        combo->popupTop();
        QVERIFY(!combo->view()->isVisible());
        combo->addItem("Two-way");
        QTest::mouseClick(combo->popupEdit(), Qt::LeftButton); // the text opens the list
        QTRY_VERIFY(combo->view()->isVisible());
        combo->hidePopup();
    }

    // Through the window, as a real click comes: once the list is open it
    // takes the mouse, so the release of the click that opened it lands on the
    // list, not on the box.
    void comboOpensOnOneClick_data()
    {
        QTest::addColumn<bool>("onText");
        QTest::addRow("on the text") << true;
        QTest::addRow("on the arrow") << false;
    }
    void comboOpensOnOneClick()
    {
        QFETCH(bool, onText);
        QWidget window;
        window.resize(300, 200);
        auto* combo = new ComBoxBtn(&window);
        combo->setGeometry(20, 20, 170, 30);
        combo->addItems({"Custom", "Two-way", "Three-way"});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWindow* handle = window.windowHandle();
        // onText picks either the editor's centre or a point 4 px inside the right edge at mid
        // height; the next check requires that point to have no child, so the arrow area belongs
        // to the box itself.
        const QPoint at = onText ? combo->popupEdit()->geometry().center() : QPoint(combo->width() - 4, 15);
        QVERIFY(combo->childAt(at) == (onText ? combo->popupEdit() : nullptr));
        const QPoint inWindow = combo->mapTo(&window, at);

        QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow);
        // processEvents delivers what the click queued before the list's visibility is read.
        QCoreApplication::processEvents();
        QVERIFY(combo->view()->isVisible());

        // A second click on the box closes the list, and it stays closed.
        QWidget* list = combo->view()->window();
        // The second click goes to the same screen point, mapped from the main window through
        // global coordinates into the list window, because the open list receives it there.
        QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {},
                          list->mapFromGlobal(window.mapToGlobal(inWindow)));
        QCoreApplication::processEvents();
        QVERIFY(!combo->view()->isVisible());
        // On a desktop Qt hands a press that closed a popup on to the widget
        // under it, which would open the list again; the test platforms grab
        // no mouse for the list and never do, so the list's refusal is checked.
        QVERIFY(list->testAttribute(Qt::WA_NoMouseReplay));

        // Open again, then a click on an entry picks it and closes the list.
        QTest::mouseClick(handle, Qt::LeftButton, {}, inWindow);
        QCoreApplication::processEvents();
        QVERIFY(combo->view()->isVisible());
        QWidget* viewport = combo->view()->viewport();
        // Row 2 is the third entry; its centre in the view's viewport is mapped into the list
        // window to be clicked, and currentIndex must then become 2.
        const QPoint entry = combo->view()->visualRect(combo->model()->index(2, 0)).center();
        QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {}, viewport->mapTo(list, entry));
        QCoreApplication::processEvents();
        QVERIFY(!combo->view()->isVisible());
        QCOMPARE(combo->currentIndex(), 2);
    }

    // Checks that the combo's editor is the popupEdit() field, read-only and showing a
    // pointing-hand cursor.
    void comboEditorIsReadOnly()
    {
        ComBoxBtn combo;
        QVERIFY(combo.popupEdit()->isReadOnly());
        QCOMPARE(combo.lineEdit(), combo.popupEdit());
        QCOMPARE(combo.popupEdit()->cursor().shape(), Qt::PointingHandCursor);
    }

    // Each line edit must emit clicked once for a left press; the right press on mylineedit adds
    // nothing, so both spies end at one.
    void lineEditsReportLeftPress()
    {
        mylineedit edit;
        PopupLineEdit popup;
        QSignalSpy a(&edit, &mylineedit::clicked);
        QSignalSpy b(&popup, &PopupLineEdit::clicked);
        QTest::mousePress(&edit, Qt::LeftButton);
        QTest::mousePress(&edit, Qt::RightButton);
        QTest::mousePress(&popup, Qt::LeftButton);
        QCOMPARE(a.count(), 1);
        QCOMPARE(b.count(), 1);
    }

    void numLabelClicks_data()
    {
        QTest::addColumn<bool>("clickable");
        QTest::addColumn<bool>("doubleRole");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("doubles");
        // A label that is not clickable emits nothing, a clickable one emits clicked once, and
        // with the double-click role set a single click emits doubleClicked instead of clicked.
        QTest::addRow("not clickable") << false << false << 0 << 0;
        QTest::addRow("clickable") << true << false << 1 << 0;
        QTest::addRow("double-click role") << true << true << 0 << 1;
    }
    void numLabelClicks()
    {
        QFETCH(bool, clickable);
        QFETCH(bool, doubleRole);
        QFETCH(int, clicks);
        QFETCH(int, doubles);
        NumLabel label("12");
        label.setClickable(clickable);
        label.setDoubleClickRole(doubleRole);
        QSignalSpy clicked(&label, &NumLabel::clicked);
        QSignalSpy doubled(&label, &NumLabel::doubleClicked);
        QTest::mouseClick(&label, Qt::LeftButton);
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(doubled.count(), doubles);
    }

    // Without setClickable a double click still emits doubleClicked once; the colour setter must
    // yield exactly "color:" plus the value as the style sheet, and setBold must reach the font.
    void numLabelDoubleClick()
    {
        NumLabel label("12");
        QSignalSpy doubled(&label, &NumLabel::doubleClicked);
        QTest::mouseDClick(&label, Qt::LeftButton);
        QCOMPARE(doubled.count(), 1);
        label.setTextColor("#2c9afe");
        QCOMPARE(label.styleSheet(), QStringLiteral("color:#2c9afe"));
        label.setBold(true);
        QVERIFY(label.font().bold());
    }

    void circleCursor_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("shape");
        // H and L give the horizontal-resize cursor in either mode; a numbered band gives the
        // all-directions cursor when the frequency is free and the vertical one when it is fixed.
        QTest::addRow("high-pass") << "H" << false << int(Qt::SizeHorCursor);
        QTest::addRow("low-pass, graphic") << "L" << true << int(Qt::SizeHorCursor);
        QTest::addRow("band, parametric") << "7" << false << int(Qt::SizeAllCursor);
        QTest::addRow("band, graphic") << "31" << true << int(Qt::SizeVerCursor);
    }
    void circleCursor()
    {
        QFETCH(QString, caption);
        QFETCH(bool, fixed);
        QFETCH(int, shape);
        Circlewidget ring;
        ring.setFrequencyFixed(fixed);
        ring.setCaption(caption);
        QCOMPARE(int(ring.cursor().shape()), shape);
    }

    void circleAnimation()
    {
        QWidget host;
        auto* ring = new Circlewidget(&host);
        ring->setGeometry(0, 0, 40, 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(ring->isAnimating());
        QCOMPARE(ring->ringRadius(), 5);
        // Exactly fifteen frames reach the largest radius from 5; later, a frame on a zero-size
        // ring, or hiding it, ends the animation.
        for (int i = 0; i < 15; ++i)
            ring->nextAnimationFrame();
        QCOMPARE(ring->ringRadius(), 20); // half the width
        ring->nextAnimationFrame();
        QCOMPARE(ring->ringRadius(), 5); // starts again
        ring->setGeometry(0, 0, 0, 0);
        ring->nextAnimationFrame();
        QVERIFY(!ring->isAnimating()); // no geometry: the timer stops
        ring->show();
        ring->hide();
        QVERIFY(!ring->isAnimating());
    }

    // At its size hint of 167 by 22, a click at x 20 picks segment 0 and one at x 150 picks
    // segment 1; only those two clicks emit changeType, each carrying the new segment, while
    // setValue emits nothing. setStyle changes the segments' texts.
    void switchButtonSegments()
    {
        SwitchButton sw;
        sw.resize(sw.sizeHint());
        QCOMPARE(sw.size(), QSize(167, 22));
        QSignalSpy changed(&sw, &SwitchButton::changeType);
        sw.setValue(1); // from the program: no signal
        QCOMPARE(changed.count(), 0);
        QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(sw.value(), 0);
        QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(150, 10));
        QCOMPARE(sw.value(), 1);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toInt(), 0);
        QCOMPARE(changed.at(1).at(0).toInt(), 1);
        QCOMPARE(sw.segmentText(0), QStringLiteral("被动输入"));
        sw.setStyle(SwitchButton::RecallStore);
        QCOMPARE(sw.segmentText(1), QStringLiteral("保存"));
    }

    void switchButtonKeys_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // Rows cover each arrow key picking its side, space toggling from either side, and arrows
        // pressing against the side already chosen, which must keep the value and emit nothing.
        QTest::addRow("right picks the right segment") << 0 << int(Qt::Key_Right) << 1;
        QTest::addRow("left picks the left segment") << 1 << int(Qt::Key_Left) << 0;
        QTest::addRow("space picks the other from the left") << 0 << int(Qt::Key_Space) << 1;
        QTest::addRow("space picks the other from the right") << 1 << int(Qt::Key_Space) << 0;
        QTest::addRow("right on the right segment") << 1 << int(Qt::Key_Right) << 1;
        QTest::addRow("left on the left segment") << 0 << int(Qt::Key_Left) << 0;
    }
    void switchButtonKeys()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        SwitchButton sw;
        QCOMPARE(sw.focusPolicy(), Qt::StrongFocus);
        sw.setValue(from);
        QSignalSpy changed(&sw, &SwitchButton::changeType);
        QTest::keyClick(&sw, Qt::Key(key));
        QCOMPARE(sw.value(), to);
        // A key that leaves the segment as it was is no choice of the user's.
        QCOMPARE(changed.count(), from == to ? 0 : 1);
    }

    // Scales a dialog holding a placed label, a fixed-size widget and a laid-out panel by 1.5;
    // every geometry, pixel font size, fixed size, layout margin, spacing and minimum size is
    // multiplied, e.g. (20, 90, 110, 20) becomes (30, 135, 165, 30), 12 px becomes 18, margins (6,
    // 0, 6, 2) become (9, 0, 9, 3) and spacing 4 becomes 6.
    void widgetTreeIsScaled()
    {
        QWidget dialog;
        dialog.resize(280, 180);
        auto* placed = new QLabel("x", &dialog);
        placed->setGeometry(20, 90, 110, 20);
        QFont f = placed->font();
        f.setPixelSize(12);
        placed->setFont(f);
        auto* fixed = new QWidget(&dialog);
        fixed->setFixedSize(40, 20);
        fixed->move(10, 160);
        auto* panel = new QWidget(&dialog);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(6, 0, 6, 2);
        row->setSpacing(4);
        auto* inRow = new QWidget;
        inRow->setMinimumWidth(100);
        row->addWidget(inRow);

        scaleWidgetTree(&dialog, 1.5);
        QCOMPARE(dialog.size(), QSize(420, 270));
        QCOMPARE(placed->geometry(), QRect(30, 135, 165, 30));
        QCOMPARE(placed->font().pixelSize(), 18);
        QCOMPARE(fixed->size(), QSize(60, 30));
        QCOMPARE(fixed->pos(), QPoint(15, 240));
        QCOMPARE(row->contentsMargins(), QMargins(9, 0, 9, 3));
        QCOMPARE(row->spacing(), 6);
        QCOMPARE(inRow->minimumWidth(), 150);
        // Scaling the minimum width must leave the maximum width unbounded, so inRow can still
        // grow with its row.
        QCOMPARE(inRow->maximumWidth(), QWIDGETSIZE_MAX);
    }
};

QTEST_MAIN(TestSmallWidgets)
#include "test_smallwidgets.moc"
