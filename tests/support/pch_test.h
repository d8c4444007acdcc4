#pragma once
// The one precompiled header of every test program: the program's own, plus the test
// frameworks and the widgets most window tests drive.
#include "pch_ui.h"
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <QTest>
#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
