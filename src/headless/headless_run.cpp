#include "headless/headless_run.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "account/saved_credentials.h"
#include "feed/feed_cycle.h"
#include "feed/plan_dispatch.h"
#include "feed/poll_draws.h"
#include "headless/cycle_output.h"
#include "headless/password_prompt.h"
#include "headless/stop_signal.h"
#include "plans/plan_store.h"
#include "program/data_folder.h"
#include "program/data_folder_lock.h"
#include "program/exit_code.h"
#include "program/termination.h"
#include "service/endpoints.h"
#include "settings/plan_settings.h"

namespace plandesk {
namespace {

void say(std::string_view text) {
  std::fprintf(stderr, "plandesk: %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

void print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// With --once a poll that reached nobody is the unreachable code; one that
// got an answer without draws is told and ends with 0.
ExitCode once_exit_of(PollProblem problem) {
  switch (problem) {
    case PollProblem::refused:
    case PollProblem::timed_out:
    case PollProblem::unreachable:
      return ExitCode::service_unreachable;
    case PollProblem::login_rejected:
      return ExitCode::login_refused;
    case PollProblem::unusable_reply:
    case PollProblem::none:
      break;
  }
  return ExitCode::ok;
}

struct Login {
  ExitCode failure = ExitCode::ok;  // ok: `user_name` and `password` are filled
  std::string user_name;
  std::string password;
};

Login find_login(const ProgramOptions& options, const StopSignal& stop) {
  const std::string& user_name = options.headless_options.user_name;
  if (!user_name.empty()) {
    auto password = headless_password(user_name, stop);
    if (!password) {
      if (stop.requested()) return {ExitCode::ok, {}, {}};
      say("--user needs the password in the environment variable PLANDESK_PASSWORD, or typed on a terminal");
      return {ExitCode::bad_usage, {}, {}};
    }
    return {ExitCode::ok, user_name, std::move(*password)};
  }
  std::string unusable;
  SavedCredentials saved = read_saved_credentials(options.data_dir / credentials_file_name, &unusable);
  if (!unusable.empty()) say(unusable);
  if (saved.user_name.empty()) {
    say("no saved login in " + options.data_dir.string() +
        " (log in once in the window, or give --user with PLANDESK_PASSWORD)");
    return {ExitCode::login_refused, {}, {}};
  }
  return {ExitCode::ok, std::move(saved.user_name), std::move(saved.password)};
}

class HeadlessRun {
 public:
  HeadlessRun(const ProgramOptions& options, StopSignal& stop, PlanStore& store, ServiceContext service,
              PlanSettings settings)
      : lottery_(options.headless_options.lottery),
        options_(options.headless_options),
        stop_(stop),
        store_(store),
        service_(std::move(service)),
        settings_(std::move(settings)) {
    note_selection(state_, lottery_);
  }

  ExitCode run() {
    for (;;) {
      const PollResult poll = poll_draws(service_, lottery_);
      // A poll the stop cancelled is no cycle: nothing of it is used.
      if (stop_.requested()) return ExitCode::ok;
      if (!poll.usable()) say(poll_problem_text(poll.problem).headless);
      if (options_.once && !poll.usable()) return once_exit_of(poll.problem);
      apply(poll);
      if (options_.once || !stop_.pause(feed_cycle_interval)) return ExitCode::ok;
    }
  }

 private:
  void apply(const PollResult& poll) {
    // The steps run to their end even when a stop comes meanwhile: each is
    // one transaction, and the loop ends after them.
    const auto [decision, outcome] = apply_feed_cycle(store_, state_, lottery_, poll, settings_);
    if (decision.show_notice) say(no_data_notice);
    if (!decision.dispatch && !decision.report_only) return;
    if (outcome.failed) say("a plan kind could not be stored; it runs again on the next usable poll");
    const DrawRecord& newest = poll.draws.front();
    if (options_.format == HeadlessOptions::Format::text) {
      print(text_output(lottery_, newest, *outcome.reports));
      return;
    }
    const JsonOutput json = json_output(store_, lottery_, newest, decision.steps);
    if (!json.status.ok) {
      say("the plans cannot be read: " + json.status.error);
      return;
    }
    print(json.line);
  }

  LotteryCode lottery_;
  HeadlessOptions options_;
  StopSignal& stop_;
  PlanStore& store_;
  ServiceContext service_;
  PlanSettings settings_;
  FeedState state_;
};

}  // namespace

int run_headless(const ProgramOptions& options) {
  catch_termination_signals();
  StopSignal stop(termination_signal_fd());

  const DataFolderStatus folder = prepare_data_folder(options.data_dir);
  if (!folder.ok) {
    say(folder.error);
    return exit_status(ExitCode::data_folder_unusable);
  }
  // As in the window: taken before anything in the folder is read or
  // written, held to the end; a second process leaves the folder untouched.
  const DataFolderLock folder_lock(options.data_dir);
  if (!folder_lock.held()) {
    say(folder_lock.error());
    return exit_status(folder_lock.in_use() ? ExitCode::already_running : ExitCode::data_folder_unusable);
  }

  const Login credentials = find_login(options, stop);
  if (credentials.failure != ExitCode::ok || stop.requested()) return exit_status(credentials.failure);

  ServiceContext service;
  service.base_url = options.service_address.base_url();
  service.user_name = credentials.user_name;
  service.password = credentials.password;
  stop.cancel_on_stop(service.cancel);
  switch (login(service, service.user_name, service.password)) {
    case LoginOutcome::accepted:
      break;
    case LoginOutcome::rejected:
      say("the service refused the login of " + service.user_name + " (wrong user name or password)");
      return exit_status(ExitCode::login_refused);
    case LoginOutcome::unreachable:
      if (stop.requested()) return exit_status(ExitCode::ok);
      say("the service at " + service.base_url + " cannot be reached");
      return exit_status(ExitCode::service_unreachable);
  }

  // Written with its default bytes when missing, as the window does.
  const SettingsLoad settings = load_settings(options.data_dir);
  if (!settings.error.empty()) say(settings.error);
  if (settings.no_plan_settings) say("mcmpz.ini holds no plan settings: every plan kind is off");

  OpenStoreResult opened = open_store(options.data_dir);
  if (!opened.store) {
    say(opened.error);
    return exit_status(ExitCode::data_folder_unusable);
  }
  if (!opened.set_aside.empty())
    say("the plan database could not be used and was kept as " + opened.set_aside.string());
  // Read here, once: there is no user-interface thread to keep free.
  const LedgerAccess ledger = opened.store->ledger();
  if (!ledger.status.ok) {
    say(ledger.status.error);
    return exit_status(ExitCode::data_folder_unusable);
  }

  HeadlessRun run(options, stop, *opened.store, service, settings.settings);
  return exit_status(run.run());
}

}  // namespace plandesk
