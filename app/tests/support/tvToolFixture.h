#pragma once
// The headless start of a tool's tests: an application with the real tool in its slot among the stand-ins,
// and a plain model document with one view of the test's own kind. Messages go to a recording sink, the
// settings live in a temporary folder, and values show with 2 decimal places.

#include "CNativeTVApp.h"
#include "CNativeTVDoc.h"
#include "tvDisplayPrecision.h"
#include "tvToolTestParts.h"
#include "uiMessageSink.h"
#include "uiTempConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

template <class View> class tvToolFixture : public ::testing::Test {
protected:
    tvToolFixture(tvToolSlot slot, tvToolFactory tool) : m_slot(slot), m_tool(std::move(tool)) {}

    // A derived SetUp calls this first and stops when it failed (HasFatalFailure).
    void SetUp() override {
        tvSetDecimalPlaces(2);
        auto sink = std::make_unique<uiScriptedMessageSink>();
        m_sink = sink.get();
        m_previous = uiSetMessageSink(std::move(sink));
        m_app = std::make_unique<CNativeTVApp>(tvToolTestParts(&m_log, &m_frame, m_slot, m_tool));
        ASSERT_TRUE(m_app->InitInstance({}));
        m_doc.AddView(&m_view);
    }
    void TearDown() override {
        if (m_app) m_app->RemoveToolDocs(&m_doc);
        m_app.reset();
        uiSetMessageSink(std::move(m_previous));
    }

    uiTempConfig m_config;
    tvStepLog m_log;
    tvRecordingFrame* m_frame = nullptr;
    std::unique_ptr<CNativeTVApp> m_app;
    CNativeTVDoc m_doc;
    View m_view;
    uiScriptedMessageSink* m_sink = nullptr; // owned by the message layer while installed
    std::unique_ptr<uiMessageSink> m_previous;

private:
    tvToolSlot m_slot;
    tvToolFactory m_tool;
};
