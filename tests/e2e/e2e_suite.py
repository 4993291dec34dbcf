import os, sys, time
if sys.argv[1:] == ['hold']:
    print("env:", os.environ['VQD_E2E_WORK'] + '/env', flush=True)
    while not os.path.exists(os.environ['VQD_E2E_WORK'] + '/stop'):
        time.sleep(0.5)
